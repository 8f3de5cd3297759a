#pragma once
// The grob manager: it loads grob files and templates into a tree under its root container, and
// finds grobs by instance id. Published as "Kelm.grobManager" while it runs as a subsystem.
// Files are found through the virtual file system; a missing or malformed file raises an error
// that names the file and the line (see GrobFiles.md beside the library for the format).
#include "BaseObject.h"

namespace Varnoth::Voxadel {

class IGrob;
class IGrobContainer;

class IGrobManager : public ICommon {
public:
  static constexpr Long iid = 585541;

  // [4] The container that holds the grobs loaded under the default parent.
  virtual IGrobContainer* GetRootGrobContainer() = 0;
  // [5] The instance id to pass as parent for grobs that have no better place: the root container's.
  virtual ULong GetDefaultParent() = 0;
  // [6] Loads a grob file under the default parent; the new grob's instance id.
  virtual ULong LoadInstance(const char* file, const char* instanceName, ULong flags) = 0;
  // [7] The folders templates and components are looked for in, when a name holds no folder.
  virtual const char* GetTemplateFolder() = 0;
  virtual const char* GetComponentFolder() = 0;
  // [9] The grob in the root container whose "sName" is `name`, or null.
  virtual IGrob* FindRootGrob(const char* name) = 0;
  virtual void Reserved10() = 0;
  virtual void Reserved11() = 0;
  virtual void Reserved12() = 0;
  virtual void Reserved13() = 0;
  // [14] A new grob built from a template file. Parent 0: the grob is placed nowhere. A non-empty
  // name becomes its "sName".
  virtual void CreateFromTemplate(AutoPtr<IGrob>& grob, ULong parent, const char* templateFile,
                                  const char* instanceName) = 0;
  // [15] A new grob loaded from a grob file as a child of `parent` (0: placed nowhere). `flags` must be 0.
  virtual void LoadInstance(AutoPtr<IGrob>& grob, ULong parent, const char* file, const char* instanceName,
                            ULong flags) = 0;
  virtual void Reserved16() = 0;
  // [17] The grob with that instance id, no reference added, or null.
  virtual IGrob* GetGrobByInstanceID(ULong instanceID) = 0;
  // [18] Called for each child a container reads from a chunk file: the child is put under the
  // root container when it has no parent, and initialised.
  virtual void AdoptGrob(IGrob* grob) = 0;

  // The name the garment plug-in knows the look-up by.
  IGrob* GetGrobByInstance(ULong instanceID) { return GetGrobByInstanceID(instanceID); }

protected:
  ~IGrobManager() = default;
};

// The grob manager published as "Kelm.grobManager", or null while none runs.
IGrobManager* RunningGrobManager();

}  // namespace Varnoth::Voxadel
