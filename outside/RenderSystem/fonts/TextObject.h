/*
 * Joins two roles in one object: callers fill it through ITextObject, and a renderer draws it
 * through IRenderSystemClient. The getters hand the renderer the streams and index buffer held
 * here, with no origin or matrix of the object's own and no sub-objects. The vertices are also
 * kept in ordinary memory, so that what a draw would show can be read without asking the graphics
 * device.
 */
#pragma once
// A text object: the texts added since the last Clear, drawn as one textured quad per glyph.
#include <vector>

#include "Render/IFont.h"
#include "Render/IRenderBuffer.h"
#include "Render/IRenderSystemClient.h"
#include "fonts/GlyphQuad.h"
#include "fonts/TextLayout.h"
#include "materials/MaterialInstance.h"

namespace Varnoth::Render {

class CFont;

class CTextObject : public CObject<CBaseObject, ITextObject, IRenderSystemClient> {
public:
  explicit CTextObject(CFont* font);
  const char* GetName() override { return "TextObject"; }

  // ITextObject
  void AddText(const char* text, const CTextParams* params) override;
  void Clear() override;

  // IRenderSystemClient
  IMaterialResource* GetMaterial() override;
  IMultiRenderBuffer* GetVertexBuffer() override { return m_streams; }
  IRenderBuffer* GetIndexBuffer() override { return m_indices; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  // Writes to neither output, so a caller has to go by GetNumSubObjects, whose count of 0 leaves
  // no valid index.
  void GetSubObject(ULong, IRenderSystemClient*&, Math::CTransformf&) override {}
  void RenderPrimitives(IRenderSystemRasterizer* rasterizer) override;

  // What a draw would show: four vertices per quad.
  struct CVertex {
    float x, y, z, w;
    ULong colour;  // 0xAARRGGBB
    float u, v;
  };
  // Refers to the live list, not a copy, so a caller that needs the vertices after the text
  // changes has to copy them.
  const std::vector<CVertex>& GetVertices() const { return m_vertices; }

protected:
  // Protected, so outside code can neither delete the object nor make one as a local variable.
  ~CTextObject() override;

private:
  void AddQuad(CGlyphQuad quad, const CTextClip& clip, float z, ULong colour);
  void AddLines(const CTextParams& params, const CTextClip& clip, const CTextLine& textLine, int lineTop, ULong colour);
  void ReserveQuads(std::size_t quads);

  AutoPtr<CFont> m_font;
  AutoPtr<CMaterialInstance> m_material;
  AutoPtr<IRenderBuffer> m_vertexBuffer;
  AutoPtr<IRenderBuffer> m_indices;
  AutoPtr<IMultiRenderBuffer> m_streams;
  std::size_t m_capacity = 0;  // quads the buffers hold
  std::vector<CVertex> m_vertices;
};

}  // namespace Varnoth::Render
