#pragma once
// A grob's properties seen as folders: a dotted name "SliderData.fValue" is the property "fValue"
// in the folder "SliderData"; "MakeUpSettings.Extra.P" is in the sub-folder "Extra" of
// "MakeUpSettings". The folder "" holds the properties without a dot. Folders and properties come
// in the order their first property was added; a folder is a snapshot taken when it is asked for.
#include "BaseObject.h"
#include "Voxadel/PropertyTypes.h"

namespace Varnoth::Voxadel {

class IGrobFolder;

class IGrobPropertyIterator : public ICommon {
public:
  static constexpr Long iid = 478823;
  virtual bool IsEnd() = 0;
  virtual void Next() = 0;
  // The name inside the folder ("fValue") and the property's own name ("SliderData.fValue").
  virtual const char* GetPropertyName() = 0;
  virtual const char* GetFullName() = 0;
  virtual PropertyType GetPropertyType() = 0;
  virtual ULong GetHandle() = 0;

protected:
  ~IGrobPropertyIterator() = default;
};

class IGrobFolderIterator : public ICommon {
public:
  static constexpr Long iid = 478824;
  virtual bool IsEnd() = 0;
  virtual void Next() = 0;
  // No reference added: the iterator holds it.
  virtual IGrobFolder* GetCurrent() = 0;

protected:
  ~IGrobFolderIterator() = default;
};

class IGrobFolder : public ICommon {
public:
  static constexpr Long iid = 478822;
  // The last part of its name ("Extra") and the whole of it ("MakeUpSettings.Extra").
  virtual const char* GetFolderName() = 0;
  virtual const char* GetFullName() = 0;
  virtual AutoPtr<IGrobFolderIterator> GetFolders() = 0;
  virtual AutoPtr<IGrobPropertyIterator> GetProperties() = 0;

protected:
  ~IGrobFolder() = default;
};

class IGrobDataBrowser : public ICommon {
public:
  static constexpr Long iid = 478821;
  // Null when no property lies in that folder.
  virtual AutoPtr<IGrobFolder> GetFolder(const char* name) = 0;

protected:
  ~IGrobDataBrowser() = default;
};

}  // namespace Varnoth::Voxadel
