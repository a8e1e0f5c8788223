#pragma once

namespace engine {

// Follows JSON text one character at a time through its strings, for the scans that look
// at the text before the parser does: brackets or digits inside a string are text.
class JsonStringSkipper {
  public:
    // True when `c` belongs to a string (its quotes and escapes included).
    bool skips(char c) {
        if (inString_) {
            if (escaped_)
                escaped_ = false;
            else if (c == '\\')
                escaped_ = true;
            else if (c == '"')
                inString_ = false;
            return true;
        }
        inString_ = c == '"';
        return inString_;
    }

  private:
    bool inString_ = false;
    bool escaped_ = false;
};

}  // namespace engine
