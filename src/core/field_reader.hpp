#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.hpp"

namespace core {

// Reads the members of one JSON record into fields by name, the way every record of the
// game is stored: a member that is absent (or null) keeps the field's value, a member of
// the wrong type is an error, members without a field are ignored. After the first error
// the reader stops changing fields, so the caller can read into a copy and keep it only
// when ok().
//
//   Fish f;  FieldReader r(j);  r.read("hp", f.hp);  ...  if (!r.ok()) use(r.error());
//
// Types: an int is a JSON integer in the 32-bit range (a whole float such as 3.0 passes),
// a float any number, a bool true/false, a string a string, a list an array of its
// element type, a 2D vector an object {"x": .., "y": ..} whose absent members are 0.
class FieldReader {
  public:
    explicit FieldReader(const nlohmann::json& object);

    void read(const char* name, int& out);
    void read(const char* name, float& out);
    void read(const char* name, bool& out);
    void read(const char* name, std::string& out);
    void read(const char* name, engine::Vec2& out);
    void read(const char* name, std::vector<int>& out);
    void read(const char* name, std::vector<std::string>& out);
    void read(const char* name, std::vector<engine::Vec2>& out);

    bool ok() const { return error_.empty(); }
    // The first problem, e.g. `member "hp" must be a number`; empty when none.
    const std::string& error() const { return error_; }

  private:
    // The member to read, or null when it is absent, null, or an earlier read failed.
    const nlohmann::json* member(const char* name) const;
    void fail(const char* name, const char* expected, int index = -1);

    const nlohmann::json& object_;
    std::string error_;
};

}  // namespace core
