#pragma once
// A loose template: a stored shape of a mold (a ".pkt" file in a "LooseTemplates" folder below the
// mold's folder) turned, for the current mold, into one displacement and one weight per point of
// each section. Every template ever loaded is kept in one list for the whole plug-in, which only
// grows and may be re-sorted: the templates themselves never move, so a pointer to one stays
// valid while any templates panel lives; what outlives a call (undo actions, saved weights) names
// a template by key.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseObject.h"
#include "HashString.h"
#include "Math/Point.h"
#include "Mirevo/ILoosenMoldData.h"
#include "Mirevo/IMold.h"

namespace Mirevo {

struct LooseTemplate {
  using CPoint3f = Varnoth::Math::CPoint3f;

  // Lower-cased directory of the file plus its lower-cased name without extension; templates are
  // told apart by its djb2 hash.
  Varnoth::HashString key;
  // The lower-cased directory, ending in "/".
  Varnoth::HashString folderKey;
  // The lower-cased file name without extension, as the list shows it.
  std::string name;
  Varnoth::AutoPtr<ILoosenMoldData> data;
  // Per section, per point: how far the point moves toward the template (0 stays, 1 reaches it).
  // The loose tools write it in place.
  CMoldOffsetTable weights;
  // Per section, per point: the template's position minus the point's base position in the current
  // mold; zero for a section without template data.
  std::vector<std::vector<CPoint3f>> displacements;
  std::int32_t sortOrder = 0;  // -1 for "default", which lists first
  bool displayBuilt = false;

  // Bounded reads: a template made for another mold may have fewer sections or points than the
  // mold; a missing entry counts as no weight and no displacement.
  float WeightAt(std::size_t section, std::size_t point) const;
  CPoint3f DisplacementAt(std::size_t section, std::size_t point) const;
  // The weight list of a section, or null when the template has none for it.
  std::vector<float>* WeightsOf(std::size_t section);
};

// The plug-in's one list of loose templates. The templates panels are its users: the last one to
// go empties it. At the plug-in's unload it would be too late: the previews' meshes and materials
// belong to the render system and the resource manager, which are gone by then, and a test program
// that links the plug-in keeps it loaded from one kernel to the next.
class CLooseTemplateList {
public:
  static CLooseTemplateList& Shared();

  void AddUser() { ++m_users; }
  void RemoveUser();

  std::size_t Size() const { return m_templates.size(); }
  LooseTemplate& At(std::size_t index) { return *m_templates[index]; }
  // The first template whose key has the same hash, or null.
  LooseTemplate* Find(const Varnoth::HashString& key);
  LooseTemplate& Add(std::unique_ptr<LooseTemplate> loaded);
  // By sort order, ascending; equal orders keep their order.
  void Sort();
  void Clear();

private:
  std::vector<std::unique_ptr<LooseTemplate>> m_templates;
  std::size_t m_users = 0;
};

}  // namespace Mirevo
