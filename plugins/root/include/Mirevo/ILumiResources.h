#pragma once
// Resources and garment collections that the script image describes. Methods without a result
// answer the script call's own result (0 when it ran). An integer getter whose script method answers
// a text raises "Script method %u of interface %u answered a text where an integer is expected".
#include "BaseObject.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Mirevo {

class ILumiResource;

class ILumiResourceInfo : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 869843;
  using Long = Varnoth::Long;
  virtual Long GetType() = 0;                     // 4
  virtual Long SetType(Long type) = 0;            // 5
  virtual Long GetWidth() = 0;                    // 6
  virtual Long SetWidth(Long width) = 0;          // 7
  virtual Long GetHeight() = 0;                   // 8
  virtual Long SetHeight(Long height) = 0;        // 9
  virtual Long GetFlags() = 0;                    // 10
  virtual Long SetFlags(Long flags) = 0;          // 11
  virtual Long GetIndex() = 0;                    // 12
  virtual Long SetIndex(Long index) = 0;          // 13
  virtual ILumiResource* GetResource() = 0;       // 14
  virtual Long SetResource(ILumiResource* resource) = 0;  // 15
  virtual const char* GetFileName() = 0;          // 16
  virtual Long SetFileName(const char* name) = 0; // 17
  virtual bool IsLoaded() = 0;                    // 18
  virtual Long SetLoaded(bool loaded) = 0;        // 19
  // Reaches script method 19 too; the stub tells it from SetLoaded by its selector taking no argument.
  virtual const char* GetDescription() = 0;
  virtual Long AddChild(ILumiResourceInfo* child, const char* name) = 0;  // 20
  virtual Long SetName(const char* name) = 0;     // 21
  virtual Long SetPath(const char* path) = 0;     // 22
  virtual Long RemoveChild(ILumiResourceInfo* child) = 0;  // 23
  virtual Long SetCategory(const char* category) = 0;      // 24
  virtual Long SetThumbnail(const char* file) = 0;         // 25

protected:
  ~ILumiResourceInfo() = default;
};

class ILumiResource : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 750306;
  virtual Varnoth::Long SetInfo(ILumiResourceInfo* info) = 0;  // 4
  virtual ILumiResourceInfo* GetInfo() = 0;                    // 5

protected:
  ~ILumiResource() = default;
};

// The resources manager's view of interface 261323.
class ILumiResourceCollection : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 261323;
  using Long = Varnoth::Long;
  virtual Long SetCapacity(Long count) = 0;                       // 4
  virtual Long Select(Long index) = 0;                            // 5
  virtual Long Add(ILumiResourceInfo* info) = 0;                  // 6
  virtual Long Insert(ILumiResourceInfo* info, Long index) = 0;   // 7
  virtual Long Replace(ILumiResourceInfo* info, Long index) = 0;  // 8
  virtual Long Remove(ILumiResourceInfo* info) = 0;               // 9
  virtual Long Fill(Long kind, void* data, Long first, Long count) = 0;  // 10
  virtual Long Load(ILumiResourceInfo* info) = 0;                 // 11

protected:
  ~ILumiResourceCollection() = default;
};

// The posed garment collection's view of the same interface id: its one method takes a grob.
class ILumiGrobCollection : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 261323;
  virtual Varnoth::Long Add(Varnoth::Voxadel::IGrob* grob) = 0;  // 4

protected:
  ~ILumiGrobCollection() = default;
};

}  // namespace Mirevo
