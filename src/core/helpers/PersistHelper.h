// JSON settings files in the framework's settings folder, Config::BasePath()
// + "/ProjectSettings/orlix/". Values go through nlohmann's to_json and
// from_json (maps of text to text, maps of text to SequencePoint, any type
// with those functions). A file name is a plain name inside the folder: an
// empty name, a path separator, ".." or a NUL is an ArgumentException
// before anything touches the disk.
//
// Stateless; any thread, though two writers of one file replace it in turn.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/runtime/Exceptions.h"

namespace Net::Helper {

class PersistHelper {
 public:
  static std::string GetFilePath(std::string_view name);
  // True when the settings folder holds a file of that name.
  static bool Exists(std::string_view name);

  // Deserialize(name, T()).
  template <typename T>
  static T Deserialize(std::string_view name) {
    return Deserialize<T>(name, T());
  }
  // Creates the settings folder when missing. A missing or blank file, or a
  // JSON null, gives defaultValue; otherwise the file's value replaces it
  // whole. SerializationException when the text is not JSON for T,
  // IOException when it cannot be read.
  template <typename T>
  static T Deserialize(std::string_view name, T defaultValue) {
    nlohmann::ordered_json json = Read(name);
    if (json.is_null()) return defaultValue;
    try {
      return json.get<T>();
    } catch (const nlohmann::json::exception& e) {
      throw Rt::SerializationException(e.what());
    }
  }

  // Writes obj as compact JSON, replacing the file whole (a crash leaves the
  // old file or the new one). Creates the settings folder when missing.
  template <typename T>
  static void Serialize(const T& obj, std::string_view name) {
    std::string text;
    try {
      text = nlohmann::ordered_json(obj).dump();
    } catch (const nlohmann::json::exception& e) {
      throw Rt::SerializationException(e.what());
    }
    Write(text, name);
  }

 private:
  static std::string GetPath();
  static nlohmann::ordered_json Read(std::string_view name);
  static void Write(std::string_view text, std::string_view name);
};

}  // namespace Net::Helper
