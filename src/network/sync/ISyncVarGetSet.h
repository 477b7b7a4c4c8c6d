// The interface of a registrar that fills the accessor cache
// (SyncVarGetSetHelper::Cache) with the templates of a program's marked
// members. Hand-written registrars implement it; the described form that
// SyncVarGetSetHelper::Init finds by name is a type
// "SyncVarGetSetHelperGenerate" with a public static "Init".
//
// Init runs once at start-up, before any registration reads the cache.
#pragma once

namespace Net::Share {

class ISyncVarGetSet {
 public:
  virtual ~ISyncVarGetSet() = default;
  virtual void Init() = 0;
};

}  // namespace Net::Share
