#pragma once
// A bad data file: the message names the file, the object, the component and the field.
// The command line turns it into exit status 3.
#include <stdexcept>
#include <string>

namespace tether {

struct DataLocation {
  std::string file, object, component, field;
  std::string Describe() const;
};

class DataError : public std::runtime_error {
 public:
  DataError(const DataLocation& where, const std::string& what)
      : std::runtime_error(where.Describe() + ": " + what), location(where) {}
  DataLocation location;
};

inline std::string DataLocation::Describe() const {
  std::string s = file.empty() ? "<data>" : file;
  if (!object.empty()) s += ": object '" + object + "'";
  if (!component.empty()) s += ", component '" + component + "'";
  if (!field.empty()) s += ", field '" + field + "'";
  return s;
}

}  // namespace tether
