#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace nuvek {

// Message texts of the control library. Callers (the editor, the tool, tests) may show
// or compare them, so they are part of the contract.
inline constexpr std::string_view SAssignError = "Cannot assign a %s to a %s";
inline constexpr std::string_view SDuplicateName = "A component named %s already exists";
inline constexpr std::string_view SInvalidName = "'%s' is not a valid component name";
inline constexpr std::string_view SInvalidStreamFormat = "Invalid stream format";
inline constexpr std::string_view SClassNotFound = "Class %s not found";
inline constexpr std::string_view SUnknownProperty = "Property %s does not exist";
inline constexpr std::string_view SInvalidPropertyPath = "Invalid property path";
inline constexpr std::string_view SReadOnlyProperty = "Property is read-only";
inline constexpr std::string_view SInvalidPropertyValue = "Invalid property value";
inline constexpr std::string_view SPropertyException = "Error reading %s%s%s: %s";
inline constexpr std::string_view SInvalidCast = "Invalid class typecast";
inline constexpr std::string_view SReadError = "Stream read error";
inline constexpr std::string_view SWriteError = "Stream write error";
inline constexpr std::string_view SNestingTooDeep = "Components nested too deeply";
inline constexpr std::string_view SFileCreateError = "Cannot create file \"%s\"";
// The same with the system's reason ("Permission denied", "No space left on device").
inline constexpr std::string_view SFileCreateErrorReason = "Cannot create file \"%s\": %s";
inline constexpr std::string_view SFileOpenError = "Cannot open file \"%s\"";

// Replaces each "%s" of Pattern, left to right, with the next argument.
std::string FormatMessage(std::string_view Pattern, std::initializer_list<std::string_view> Args);

// Base of every error the control library raises.
class EUIError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EConvertError : public EUIError {  // Assign between unrelated classes
 public:
  using EUIError::EUIError;
};
class EComponentError : public EUIError {  // invalid or duplicate component names
 public:
  using EUIError::EUIError;
};
class EInvalidCast : public EUIError {
 public:
  using EUIError::EUIError;
};
class EFilerError : public EUIError {  // stream format errors
 public:
  using EUIError::EUIError;
};
class EReadError : public EFilerError {  // truncated or malformed stream data
 public:
  using EFilerError::EFilerError;
};
class EClassNotFound : public EFilerError {
 public:
  using EFilerError::EFilerError;
};
class EPropertyError : public EUIError {  // unknown, read-only or badly typed properties
 public:
  using EUIError::EUIError;
};
class EFileError : public EUIError {  // files that cannot be read or written
 public:
  using EUIError::EUIError;
};

}  // namespace nuvek
