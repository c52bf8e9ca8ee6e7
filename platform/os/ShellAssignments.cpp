/*
 * Reads a file line by line into a map of name to value, skipping blank lines, comment lines and
 * lines without "=", and strips one level of shell quoting from each value.
 */
#include "platform/os/ShellAssignments.h"

#include "platform/os/Files.h"

namespace hv {

namespace {

std::string Unquoted(const std::string& v) {
  if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') return v.substr(1, v.size() - 2);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
    std::string out;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      // A backslash is dropped and the next character kept; for "a\"b" the result is a"b, while a
      // backslash right before the closing quote stays as it is.
      if (v[i] == '\\' && i + 2 < v.size()) ++i;
      out += v[i];
    }
    return out;
  }
  return v;
}

}  // namespace

std::map<std::string, std::string> ReadShellAssignments(const String& fileName) {
  std::map<std::string, std::string> values;
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes)) return values;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(pos, end - pos);
    pos = end + 1;
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    const size_t eq = line.find('=', first);
    if (eq == std::string::npos) continue;
    // The name runs from the first non-blank character up to "=" with no trimming, and a later
    // line with the same name overwrites the earlier one.
    values[line.substr(first, eq - first)] = Unquoted(line.substr(eq + 1));
  }
  return values;
}

}  // namespace hv
