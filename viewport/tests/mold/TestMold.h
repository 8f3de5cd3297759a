#pragma once
// A garment mold as the loose tools and the mold tools reach it, standing in for the garment
// plug-in's: sections whose lines are real polylines made through the kernel, each with one
// direction vector per point and a state; groups of consecutive sections (the next and previous
// section of one are those of its own group); an offset table with one entry per point; a
// selection of section indexes; every SetDirty call recorded. The mold answers IRenderSystemClient
// with whatever client a test hands it.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Kernel.h"
#include "Math/Point.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/IMold.h"
#include "Render/IRenderSystemClient.h"

namespace ViewportTesting {

class CTestSection : public Varnoth::CObject<Varnoth::CBaseObject, Mirevo::ISection> {
public:
  using CPoint3f = Varnoth::Math::CPoint3f;

  // The points become a closed polyline (class 32074) made through `kernel`; each point's
  // direction is `directions[i]`, or the point itself when no directions are given.
  CTestSection(Varnoth::Core::CKernel& kernel, const std::vector<CPoint3f>& points,
               std::vector<CPoint3f> directions = {})
      : m_directions(std::move(directions)) {
    m_line = kernel.CreateObject(Varnoth::ULong(32074));
    m_line->SetNumPoints(static_cast<Varnoth::ULong>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) m_line->SetPoint(static_cast<Varnoth::ULong>(i), points[i]);
    if (!points.empty()) m_line->Close();
    m_line->Update();
    if (m_directions.empty()) m_directions = points;
  }
  const char* GetName() override { return "TestSection"; }

  void SetLine(Mirevo::I3DCurve* curve) override { m_line = curve; }
  Varnoth::AutoPtr<Mirevo::I3DCurve> GetSectionLine() override { return m_line; }
  std::uint16_t GetNumPoints() override { return static_cast<std::uint16_t>(m_line->GetNumPoints()); }
  void SetPoint(std::uint16_t index, float x, float y, float z) override {
    m_line->SetPoint(index, CPoint3f(x, y, z));
    ++pointsSet;
  }
  void GetPoint(CPoint3f& out, std::uint16_t index) override { out = m_line->GetPoint(index); }
  void AddLooseOffset(const CPoint3f& offset) override { m_directions.push_back(offset); }
  void GetPointDirection(CPoint3f& out, std::uint16_t index) override {
    out = index < m_directions.size() ? m_directions[index] : CPoint3f(0, 0, 0);
  }
  CPoint3f GetNormal() override { return CPoint3f(0, 1, 0); }
  void SetState(bool on) override { state = on; }
  bool GetState() override { return state; }
  void AddBasePosition(const CPoint3f&) override {}
  CPoint3f GetBasePosition(std::uint16_t index) override { return m_line->GetPoint(index); }
  void ClearLooseOffsets() override { m_directions.clear(); }

  Mirevo::I3DCurve* Line() const { return m_line; }

  bool state = true;
  int pointsSet = 0;  // SetPoint calls through the section

private:
  Varnoth::AutoPtr<Mirevo::I3DCurve> m_line;
  std::vector<CPoint3f> m_directions;
};

class CTestMold : public Varnoth::CObject<Varnoth::CBaseObject, Mirevo::IMold> {
public:
  const char* GetName() override { return "TestMold"; }
  Varnoth::ICommon* GetInterface(Varnoth::Long id) override {
    if (id == Varnoth::Render::IRenderSystemClient::iid) return renderClient.Get();
    return CObject::GetInterface(id);
  }

  // Appends a section to the last group (or to a new group when `newGroup`) and gives it an
  // offset entry of zeros, one per point. Answers its index.
  std::uint16_t AddSection(Varnoth::AutoPtr<CTestSection> section, bool newGroup = false) {
    if (newGroup || sections.empty()) ++m_groupCount;
    m_groupOf.push_back(m_groupCount);
    offsets.emplace_back(section->GetNumPoints(), 0.0f);
    sections.push_back(section);
    return static_cast<std::uint16_t>(sections.size() - 1);
  }
  void Select(std::initializer_list<std::uint16_t> indexes) { selection.assign(indexes); }

  bool Load(const char*) override { return false; }
  Varnoth::ULong GetNumSections() override { return static_cast<Varnoth::ULong>(sections.size()); }
  Varnoth::AutoPtr<Mirevo::ISection> GetSection(std::uint16_t index) override {
    return index < sections.size() ? sections[index].Get() : nullptr;
  }
  std::int16_t GetNextSection(std::uint16_t index) override {
    if (index + 1u >= sections.size() || m_groupOf[index + 1u] != m_groupOf[index]) return -1;
    return static_cast<std::int16_t>(index + 1);
  }
  std::int16_t GetPreviousSection(std::uint16_t index) override {
    if (index == 0 || index >= sections.size() || m_groupOf[index - 1u] != m_groupOf[index]) return -1;
    return static_cast<std::int16_t>(index - 1);
  }
  Varnoth::ULong GetNumStrips() override { return 0; }
  Mirevo::IStrip* GetStrip(std::uint16_t) override { return nullptr; }
  void ClearSelection() override { selection.clear(); }
  std::uint16_t GetNumSelectedSections() override { return static_cast<std::uint16_t>(selection.size()); }
  std::uint16_t GetSelectedSection(std::uint16_t position) override {
    return position < selection.size() ? selection[position] : 0;
  }
  void SetPickAllSections(bool) override {}
  void ClearChangedSections() override {}
  void SetSectionChanged(std::uint16_t, bool) override {}
  bool IsSectionChanged(std::uint16_t) override { return false; }
  void CopyFrom(Mirevo::IMold*) override {}
  void RebuildStrips() override {}
  void SetDirty(bool dirty) override { dirtyCalls.push_back(dirty); }
  void UpdateHull() override {}
  const Varnoth::Math::CAABBox* GetBoundingBox() override { return &m_box; }
  std::uint16_t GetSymmetricSection(std::uint16_t) override { return 0xFFFF; }
  const char* GetFolder() override { return ""; }
  const char* GetMoldName() override { return ""; }
  Varnoth::ULong GetNumSectionStrips(std::uint16_t) override { return 0; }
  std::uint16_t GetSectionStrip(std::uint16_t, Varnoth::ULong) override { return 0; }
  void RebuildChangedStrips() override {}

  std::vector<Varnoth::AutoPtr<CTestSection>> sections;
  Mirevo::CMoldOffsetTable offsets;
  std::vector<std::uint16_t> selection;
  std::vector<bool> dirtyCalls;  // every SetDirty, in order
  Varnoth::AutoPtr<Varnoth::Render::IRenderSystemClient> renderClient;  // answered for id 52

private:
  Varnoth::Math::CAABBox m_box;
  std::uint16_t m_groupCount = 0;
  std::vector<std::uint16_t> m_groupOf;  // group of each section
};

}  // namespace ViewportTesting
