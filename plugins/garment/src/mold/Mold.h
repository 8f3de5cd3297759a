#pragma once
// The mold: the body form garments are modelled on, read from a mold folder (MoldFolderReader.h)
// into cross-sections, the strips of surface between them and the pairs of mirrored sections.
//
// It is also a scene object (MoldScene.cpp): it draws, picks and hears the mouse through its line
// collection, one curve per section, and stands in front of it, so that the viewport and the mold
// pipeline see the mold only. The collection's selection notifications reach the mold, which
// copies the selection and passes them on to the objects connected to it.
#include <cstdint>
#include <string>
#include <vector>

#include "Math/AABBox.h"
#include "Mirevo/BaseSensitive.h"
#include "Mirevo/IMold.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/IBoxHull.h"
#include "Voxadel/IPhysicController.h"
#include "mold/MoldContent.h"

namespace Mirevo {

class CMold3DEventHandler;

class CMold : public Varnoth::CObject<CBaseSensitive, IMold, Varnoth::Render::IRenderSystemClient,
                                      Varnoth::Voxadel::IPhysicController> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using u16 = std::uint16_t;
  using CTransformf = Varnoth::Math::CTransformf;

  static constexpr ULong implID = 309723;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CMold";

  // Empty: no line collection, sections or strips; its handler and box hull made.
  CMold();
  const char* GetName() override { return "CMold"; }
  ULong GetImplID() override { return implID; }

  // IMold
  bool Load(const char* path) override;
  ULong GetNumSections() override { return static_cast<ULong>(m_content.sections.size()); }
  Varnoth::AutoPtr<ISection> GetSection(u16 index) override { return m_content.sections[index]; }
  std::int16_t GetNextSection(u16 index) override;
  std::int16_t GetPreviousSection(u16 index) override;
  ULong GetNumStrips() override { return static_cast<ULong>(m_content.strips.size()); }
  IStrip* GetStrip(u16 index) override { return m_content.strips[index]; }
  void ClearSelection() override;
  u16 GetNumSelectedSections() override;
  u16 GetSelectedSection(u16 position) override { return static_cast<u16>(m_selectedSections[position]); }
  void SetPickAllSections(bool on) override;
  void ClearChangedSections() override;
  void SetSectionChanged(u16 index, bool changed) override { m_changedSections[index] = changed; }
  bool IsSectionChanged(u16 index) override { return m_changedSections[index]; }
  // MoldCopy.cpp: sections and curves of its own, the source's very strips, and their snapshots.
  void CopyFrom(IMold* source) override;
  // MoldCopy.cpp: every strip re-derived from its snapshot and the sections' current points.
  void RebuildStrips() override { Rebuild(false); }
  void RebuildChangedStrips() override { Rebuild(true); }
  void SetDirty(bool announce) override;
  void UpdateHull() override;
  const Varnoth::Math::CAABBox* GetBoundingBox() override;
  u16 GetSymmetricSection(u16 index) override { return m_content.symmetricSections[index]; }
  const char* GetFolder() override { return m_folder.c_str(); }
  const char* GetMoldName() override { return m_name.c_str(); }
  ULong GetNumSectionStrips(u16 section) override {
    return static_cast<ULong>(m_content.sectionStrips[section].size());
  }
  u16 GetSectionStrip(u16 section, ULong position) override { return m_content.sectionStrips[section][position]; }

  // IRenderSystemClient: the mold has no mesh of its own; its one sub-object is the line collection.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(Varnoth::ICommon*) override { return 1; }
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client, CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // IPhysicController: the box hull round the section curves.
  Varnoth::AutoPtr<Varnoth::Voxadel::IHull> GetHullObject(Long kind) override;

  // IIntersectable: the mold is hit as a whole wherever its collection is hit.
  bool IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction, const CPoint2f& pixel,
                    ViewportEvent3D* event) override;
  bool IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                          ViewportEvent3D* event) override;

  // INotifyGenerator: what the line collection tells (its selection changed) is passed on.
  void GetNotification(const char* name, CNotificationParameters* params) override;

  // The selected sections as last copied from the collection, not refreshed.
  const std::vector<std::uint32_t>& SelectedSections() const { return m_selectedSections; }
  // The line collection's 3D event handler, null before a collection is made.
  I3DEventHandler* LinesHandler() const { return m_linesHandler; }

protected:
  ~CMold() override;

private:
  // Every strip set from its sections and snapshot; changed only: see RebuildChangedStrips.
  void Rebuild(bool changedOnly);
  // Takes the content in place of the current one: the new collection connected, the per-section
  // lists sized to its sections.
  void TakeContent(MoldContent content);
  // The collection's selection into the selected-sections list.
  void CopySelection();
  // Appends one hit for the mold at the distance of the collection's first hit.
  bool HitAsOne(HitList& hits, const HitList& collectionHits);

  bool m_meshStale = true;
  bool m_announceRebuild = false;
  MoldContent m_content;
  std::vector<std::uint32_t> m_selectedSections;  // the collection's selection as last copied
  std::vector<bool> m_changedSections;
  std::string m_folder;
  std::string m_name;
  // Of m_content.lines, owned by it.
  IIntersectable* m_linesIntersectable = nullptr;
  I3DEventHandler* m_linesHandler = nullptr;
  Varnoth::AutoPtr<Varnoth::Voxadel::IBoxHull> m_hull;
  Varnoth::Math::CAABBox m_box;
  CMold3DEventHandler* m_ownHandler = nullptr;  // held through the base's handler
};

}  // namespace Mirevo
