// Exception kinds of the managed runtime that the system raises and reports.
//
// Each kind keeps the exact message the system gives (what()), the parameter
// name where the kind has one, and the managed full name of the kind, so that
// "Kind: message" texts in logs read as the system's own.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace Net::Rt {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  // Managed full name of the kind, e.g. "System.ArgumentException".
  virtual const char* KindName() const noexcept { return "System.Exception"; }
  // "Kind: message", the form the system prints in its failure details.
  std::string ToString() const;

 private:
  std::string message_;
};

// Declares a kind whose only state is its message.
#define NET_RT_EXCEPTION_KIND(Name, Base, Managed)                     \
  class Name : public Base {                                           \
    using BaseKind = Base;                                             \
                                                                       \
   public:                                                             \
    using BaseKind::BaseKind;                                          \
    const char* KindName() const noexcept override { return Managed; } \
  }

NET_RT_EXCEPTION_KIND(InvalidOperationException, Exception, "System.InvalidOperationException");
NET_RT_EXCEPTION_KIND(NotSupportedException, Exception, "System.NotSupportedException");
NET_RT_EXCEPTION_KIND(KeyNotFoundException, Exception,
                      "System.Collections.Generic.KeyNotFoundException");
NET_RT_EXCEPTION_KIND(IndexOutOfRangeException, Exception, "System.IndexOutOfRangeException");
NET_RT_EXCEPTION_KIND(NullReferenceException, Exception, "System.NullReferenceException");
NET_RT_EXCEPTION_KIND(InvalidCastException, Exception, "System.InvalidCastException");
NET_RT_EXCEPTION_KIND(OverflowException, Exception, "System.OverflowException");
NET_RT_EXCEPTION_KIND(DivideByZeroException, Exception, "System.DivideByZeroException");
NET_RT_EXCEPTION_KIND(FormatException, Exception, "System.FormatException");
NET_RT_EXCEPTION_KIND(SerializationException, Exception,
                      "System.Runtime.Serialization.SerializationException");
NET_RT_EXCEPTION_KIND(IOException, Exception, "System.IO.IOException");
NET_RT_EXCEPTION_KIND(TimeoutException, Exception, "System.TimeoutException");

// Argument kinds carry the parameter name. When no message is given the
// message is the bare parameter name, which is how the containers report.
class ArgumentException : public Exception {
 public:
  explicit ArgumentException(std::string message, std::string paramName = {})
      : Exception(std::move(message)), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const noexcept { return paramName_; }
  const char* KindName() const noexcept override { return "System.ArgumentException"; }

 protected:
  struct ParamOnly {};
  ArgumentException(ParamOnly, std::string paramName, std::string message)
      : Exception(message.empty() ? paramName : std::move(message)),
        paramName_(std::move(paramName)) {}

 private:
  std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
 public:
  explicit ArgumentNullException(std::string paramName, std::string message = {})
      : ArgumentException(ParamOnly{}, std::move(paramName), std::move(message)) {}
  const char* KindName() const noexcept override { return "System.ArgumentNullException"; }
};

class ArgumentOutOfRangeException : public ArgumentException {
 public:
  explicit ArgumentOutOfRangeException(std::string paramName, std::string message = {})
      : ArgumentException(ParamOnly{}, std::move(paramName), std::move(message)) {}
  const char* KindName() const noexcept override { return "System.ArgumentOutOfRangeException"; }
};

class ObjectDisposedException : public InvalidOperationException {
 public:
  explicit ObjectDisposedException(std::string objectName, std::string message = {})
      : InvalidOperationException(message.empty() ? objectName : std::move(message)),
        objectName_(std::move(objectName)) {}
  const std::string& ObjectName() const noexcept { return objectName_; }
  const char* KindName() const noexcept override { return "System.ObjectDisposedException"; }

 private:
  std::string objectName_;
};

// Managed full name of any caught exception; std exceptions map to the
// nearest managed kind.
std::string KindNameOf(const std::exception& e);
// "Kind: message" for any caught exception.
std::string Describe(const std::exception& e);

}  // namespace Net::Rt
