/*
 * Checks the current GL context against what rendering needs and returns the name of the first
 * thing lacking, or an empty string. The version is tested first, then the fixed extensions, then
 * those listed in an environment variable.
 */
#include "device/Capabilities.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace Varnoth::Render {
namespace {

struct Requirement {
  const char* extension;
  int coreSince;  // major * 10 + minor of the version that made it core; 0: never
};

// Blits present the back buffer; BGRA vertex colours carry packed ARGB words unchanged.
const Requirement kFixedNeeds[] = {{"GL_ARB_framebuffer_object", 30}, {"GL_ARB_vertex_array_bgra", 32}};

// Version 3.3 becomes 33, the same form as coreSince.
int ContextVersion() {
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  return major * 10 + minor;
}

bool Listed(const std::string& extension) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
    if (name != nullptr && extension == name) return true;
  }
  return false;
}

// The requirements point into the strings of `extra`, so it is filled completely before pointers
// are taken, and the caller must keep it alive and unchanged while using the result.
std::vector<Requirement> Requirements(std::vector<std::string>& extra) {
  std::vector<Requirement> all(std::begin(kFixedNeeds), std::end(kFixedNeeds));
  if (const char* required = std::getenv("VARNOTH_RENDER_REQUIRE")) {
    std::istringstream words(required);
    for (std::string word; words >> word;) extra.push_back(word);
  }
  for (const std::string& name : extra) all.push_back({name.c_str(), 0});
  return all;
}

}  // namespace

std::string FindMissingCapability() {
  int version = ContextVersion();
  if (version < 33) return "OpenGL 3.3";
  std::vector<std::string> extra;
  for (const Requirement& need : Requirements(extra)) {
    bool core = need.coreSince != 0 && version >= need.coreSince;
    if (!core && !Listed(need.extension)) return need.extension;
  }
  return {};
}

}  // namespace Varnoth::Render
