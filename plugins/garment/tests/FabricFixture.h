#pragma once
// Fabrics made by class id over strips made by hand or over the generated mold's strips, with what
// a fabric tells its listeners recorded. When the run tree has no effect for the fabric's default
// material yet, a plain effect of the shipped data stands in for it, so that the fabric has a
// default material to hand out whatever the effect draws like.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Mirevo/IFabric.h"
#include "Mirevo/IStrip.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "MoldFixture.h"
#include "StripFixtures.h"
#include "Voxadel/IMeshBuffer.h"
#include "Voxadel/SimpleMesh.h"
#include "fabric/Fabric.h"

namespace GarmentTesting {

constexpr ULong kFabricClass = 657319;
constexpr const char* kFabricEffect = "Dat/Shaders/Blinn_3L_NoCull.fx";

// What a fabric tells, by name, in order.
class CFabricHeard : public CObject<CBaseObject, Mirevo::INotifyGenerator> {
public:
  const char* GetName() override { return "FabricHeard"; }
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, Mirevo::CNotificationParameters*) override {}
  void GetNotification(const char* name, Mirevo::CNotificationParameters* params) override {
    heard.emplace_back(name);
    withParameters = withParameters || params != nullptr;
  }

  std::vector<std::string> heard;
  bool withParameters = false;
};

// A hand-made strip: vertices by code, each with its texture code (its own code unless given) and
// texture point, and triangles over the codes whose texture triangles take the corners' texture
// codes.
class StripBuilder {
public:
  StripBuilder& Vertex(std::uint32_t code, Math::CPoint3f position) {
    return Vertex(code, position, code, {position.x, position.y, 0});
  }
  StripBuilder& Vertex(std::uint32_t code, Math::CPoint3f position, std::uint32_t textureCode, Math::CPoint3f uv) {
    m_geometry.codes.push_back(code);
    m_geometry.positions.push_back(position);
    m_textureCodes[code] = textureCode;
    if (m_listedTextureCodes.insert(textureCode).second) {
      m_geometry.textureCodes.push_back(textureCode);
      m_geometry.texturePositions.push_back(uv);
    }
    return *this;
  }
  StripBuilder& Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::array<std::uint8_t, 3> flags = {0, 0, 0},
                         std::uint32_t subset = 0) {
    m_geometry.triangles.push_back({a, b, c, {flags[0], flags[1], flags[2]}, subset, 0});
    m_geometry.textureTriangles.push_back({m_textureCodes.at(a), m_textureCodes.at(b), m_textureCodes.at(c), 0});
    return *this;
  }
  Mirevo::StripGeometry Done() const { return m_geometry; }

private:
  Mirevo::StripGeometry m_geometry;
  std::map<std::uint32_t, std::uint32_t> m_textureCodes;
  std::set<std::uint32_t> m_listedTextureCodes;
};

// A flat grid of columns x rows quads over the points (i, j, 0), point i of section firstSection + j;
// quad (i, j) is faces 2 (j columns + i) {(i,j), (i+1,j), (i+1,j+1)} and 2 (j columns + i) + 1
// {(i,j), (i+1,j+1), (i,j+1)}. `flag` says which edges of which triangle are flagged: it is given the
// triangle's corners as grid points and the edge.
struct GridPoint {
  int i;
  int j;
};
using EdgeFlagRule = bool (*)(const GridPoint corners[3], int edge);
inline bool NoFlags(const GridPoint[3], int) { return false; }

inline std::uint32_t GridCode(int i, int j, std::uint32_t firstSection = 0) {
  return Mirevo::MakeVertexCode(firstSection + static_cast<std::uint32_t>(j), static_cast<std::uint32_t>(i));
}

inline Mirevo::StripGeometry Grid(int columns, int rows, EdgeFlagRule flag = NoFlags, std::uint32_t firstSection = 0) {
  StripBuilder strip;
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      strip.Vertex(GridCode(i, j, firstSection), {static_cast<float>(i), static_cast<float>(j), 0});
    }
  }
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const GridPoint lower[3] = {{i, j}, {i + 1, j}, {i + 1, j + 1}};
      const GridPoint upper[3] = {{i, j}, {i + 1, j + 1}, {i, j + 1}};
      for (const GridPoint* t : {lower, upper}) {
        std::array<std::uint8_t, 3> flags{};
        for (int e = 0; e < 3; ++e) flags[e] = flag(t, e) ? 1 : 0;
        strip.Triangle(GridCode(t[0].i, t[0].j, firstSection), GridCode(t[1].i, t[1].j, firstSection),
                       GridCode(t[2].i, t[2].j, firstSection), flags);
      }
    }
  }
  return strip.Done();
}

class FabricTest : public MoldTest {
protected:
  void SetUp() override {
    MoldTest::SetUp();
    ProvideFabricEffect();
    fabric = NewFabric();
    heard = Made();
    Generator(*fabric).ConnectObject(heard.Get());
  }
  void TearDown() override {
    fabric = nullptr;
    heard = nullptr;
    strips.clear();
    MoldTest::TearDown();
  }

  // The run tree's effect; a test may put another in its place.
  virtual void ProvideFabricEffect() {}

  AutoPtr<Mirevo::IFabric> NewFabric() { return Make<Mirevo::IFabric>(kFabricClass); }
  static AutoPtr<CFabricHeard> Made() {
    AutoPtr<CFabricHeard> made(new CFabricHeard);
    made->Release();
    return made;
  }
  static Mirevo::INotifyGenerator& Generator(Mirevo::IFabric& of) {
    return *static_cast<Mirevo::INotifyGenerator*>(of.GetInterface(Mirevo::INotifyGenerator::iid));
  }
  static Mirevo::CFabric& Concrete(Mirevo::IFabric& of) { return *static_cast<Mirevo::CFabric*>(&of); }

  // A strip filled from the record, kept alive by the test.
  Mirevo::IStrip& NewStrip(const Mirevo::StripGeometry& geometry, bool visible = true) {
    AutoPtr<Mirevo::IStrip> strip = Make<Mirevo::IStrip>(kStripClass);
    FillStrip(*strip, geometry);
    strip->SetVisible(visible);
    strips.push_back(strip);
    return *strip;
  }
  // The fabric's elements: the strips made so far, in order.
  void UseStrips() { UseStrips(*fabric); }
  void UseStrips(Mirevo::IFabric& of) {
    of.SetNumElements(static_cast<std::uint16_t>(strips.size()));
    for (std::size_t k = 0; k < strips.size(); ++k) of.SetElement(static_cast<std::uint16_t>(k), strips[k]);
  }
  // The loaded mold's own strips as the fabric's elements.
  void UseMoldStrips() {
    fabric->SetNumElements(static_cast<std::uint16_t>(mold->GetNumStrips()));
    for (std::uint16_t k = 0; k < mold->GetNumStrips(); ++k) fabric->SetElement(k, mold->GetStrip(k));
  }

  Voxadel::IMeshBuffer& Mesh() { return *fabric->GetMesh(); }
  // The mesh the render mesh last built, which is what the render system draws.
  static const Voxadel::CSimpleMesh& Built(Voxadel::IMeshBuffer& mesh) {
    AutoPtr<Voxadel::IMeshHolder> holder(AutoPtr<ICommon>(mesh.GetBuiltObject()));
    return *holder->GetMesh();
  }
  // The faces of a piece as the last search listed them.
  std::vector<std::uint32_t> PieceFaces(ULong piece) {
    const Mirevo::CPieceList& list = Concrete(*fabric).Pieces();
    return {list.Begin(piece), list.End(piece)};
  }
  std::vector<std::vector<std::uint32_t>> AllPieces() {
    std::vector<std::vector<std::uint32_t>> all;
    for (ULong p = 0; p < fabric->GetNumPieces(); ++p) all.push_back(PieceFaces(p));
    return all;
  }

  // Error lines from the fabric.
  std::vector<std::string> FabricErrors() const {
    std::vector<std::string> errors;
    for (const std::string& line : MoldErrors()) {
      if (line.find("abric") != std::string::npos) errors.push_back(line);
    }
    return errors;
  }

  AutoPtr<Mirevo::IFabric> fabric;
  AutoPtr<CFabricHeard> heard;
  std::vector<AutoPtr<Mirevo::IStrip>> strips;
};

}  // namespace GarmentTesting
