#pragma once
// Lines of text placed in fractions of the frame (class 50000), drawn by the render system at the
// end of every frame until cleared.
#include <string>
#include <vector>

#include "Render/IFont.h"
#include "Render/IRenderSystemClient.h"
#include "Render/IScreenText.h"

namespace Varnoth::Render {

class CRenderSystem;

class CScreenText : public CObject<CBaseObject, Kelm::IScreenText, IRenderSystemClient> {
public:
  static constexpr ULong implID = 50000;
  static constexpr const char* category = "None";
  static constexpr const char* className = "RenderSystem::CScreenText";
  // Monospaced, so that columns of figures line up.
  static constexpr const char* kFace = "DejaVu Sans Mono";
  static constexpr Long kHeight = 14;

  CScreenText();
  const char* GetName() override { return "ScreenText"; }
  ULong GetImplID() override { return implID; }

  // IScreenText
  void Clear() override;
  void AddLine(float x, float y, ULong colour, const char* text) override;

  // IRenderSystemClient: nothing of its own; its one sub-object is the text of this frame's size.
  IMaterialResource* GetMaterial() override { return nullptr; }
  IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon* camera) override;
  void GetSubObject(ULong index, IRenderSystemClient*& client, Math::CTransformf& transform) override;
  void RenderPrimitives(IRenderSystemRasterizer*) override {}

  struct CLine {
    float x, y;
    ULong colour;
    std::string text;
  };
  const std::vector<CLine>& GetLines() const { return m_lines; }

protected:
  ~CScreenText() override;

private:
  void Rebuild(int width, int height);

  AutoPtr<CRenderSystem> m_renderSystem;
  AutoPtr<IFont> m_font;
  AutoPtr<ITextObject> m_text;
  std::vector<CLine> m_lines;
};

}  // namespace Varnoth::Render
