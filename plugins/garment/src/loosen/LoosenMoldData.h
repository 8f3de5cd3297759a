#pragma once
// The loosen data of a mold (class 230713): per section a has-data bit, a selected bit and one
// target position per point, read from and written to a loose template file (LoosenDataFile.h).
// It also copies the strip topology of an attached mold, which its preview mesh is built from: the
// mold's strips at the stored points, coloured by the selected sections (LoosenDisplay.cpp).
#include <cstdint>
#include <vector>

#include "Mirevo/ILoosenMoldData.h"
#include "Mirevo/StripGeometry.h"
#include "Voxadel/BaseRenderSystemClient.h"
#include "Voxadel/IBoxHull.h"
#include "Voxadel/IMeshBuffer.h"
#include "Voxadel/IPhysicController.h"
#include "loosen/LoosenDataFile.h"

namespace Mirevo {

class CLoosenMoldData : public Varnoth::CObject<Varnoth::Voxadel::CBaseRenderSystemClient, ILoosenMoldData,
                                                Varnoth::Voxadel::IPhysicController> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using u16 = std::uint16_t;

  static constexpr ULong implID = 230713;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CLoosenMoldData";

  const char* GetName() override { return "CLoosenMoldData"; }
  ULong GetImplID() override { return implID; }

  bool CaptureFromMold() override;
  // False, with nothing changed, when the file cannot be opened or ends before its counts say.
  bool Load(const char* path) override;
  void Save(const char* path) override;
  ULong GetNumSections() override { return static_cast<ULong>(m_sections.points.size()); }
  void SetNumSections(u16 count) override;
  bool HasData(u16 section) override { return m_sections.hasData[section]; }
  void SetHasData(u16 section, bool has) override { m_sections.hasData[section] = has; }
  PointList* GetSectionPoints(u16 section) override { return &m_sections.points[section]; }
  void SetSectionPoints(u16 section, const PointList& points) override;
  void SetSectionSelected(u16 section, bool selected) override { m_selected[section] = selected; }
  void ClearSelectedSections() override;
  // The preview mesh built on the first call, its colours written anew on every call.
  void BuildDisplay() override;
  void SetMold(IMold* mold) override;

  // IRenderSystemClient: drawn as its one sub-object, the preview mesh (none before BuildDisplay).
  ULong GetNumSubObjects(Varnoth::ICommon*) override { return 1; }
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client,
                    Varnoth::Math::CTransformf& transform) override;
  // IPhysicController: the box round the preview mesh, for the box kind only.
  Varnoth::AutoPtr<Varnoth::Voxadel::IHull> GetHullObject(Long kind) override;
  // The preview mesh, null before BuildDisplay.
  Varnoth::Voxadel::IMeshBuffer* DisplayMesh() const { return m_displayMesh; }

  // The attached mold's topology as last copied: per strip its triangles, per section its strips.
  const std::vector<std::vector<StripTriangle>>& StripTriangles() const { return m_stripTriangles; }
  const std::vector<std::vector<u16>>& SectionStrips() const { return m_sectionStrips; }
  bool IsSelected(u16 section) const { return m_selected[section]; }

protected:
  ~CLoosenMoldData() override = default;

private:
  void CopyTopology(IMold& mold);
  // LoosenDisplay.cpp
  void CreateDisplayMesh();
  void ColourDisplayMesh();
  bool SectionHasData(std::size_t section) const;
  // Whether every corner of the strip names a stored point.
  bool StripCornersStored(std::size_t strip) const;
  const CPoint3f& CornerPosition(std::uint32_t code) const;

  Varnoth::AutoPtr<Varnoth::Voxadel::IMeshBuffer> m_displayMesh;
  // The strips the mesh holds, in the order of its triangles.
  std::vector<u16> m_displayStrips;

  LoosenSections m_sections;  // the section points and has-data bits
  std::vector<bool> m_selected;
  std::vector<std::vector<StripTriangle>> m_stripTriangles;
  std::vector<std::vector<u16>> m_sectionStrips;
  u16 m_sectionCount = 0;
  bool m_moldAttached = false;
  IMold* m_mold = nullptr;  // borrowed: the caller keeps it alive
  Varnoth::AutoPtr<Varnoth::Voxadel::IBoxHull> m_hull;
};

}  // namespace Mirevo
