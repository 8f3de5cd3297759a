// The line collection's mesh: every enabled line sampled into one line list, recoloured as the
// selection changes, and the box of the lines.
#include <algorithm>

#include "Kernel.h"
#include "Logger.h"
#include "curves/collection/LineCollection.h"
#include "curves/common/CurvePieceWalk.h"
#include "curves/common/CurveSampling.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

constexpr Long kWithControlPoints = 1;
// Indices are 16 bits wide: vertices past these cannot be drawn.
constexpr ULong kIndexableVertices = 65536;

// The block of vertices a line keeps: k (n + 1) when closed, k (n - 1) + 1 when open; none without
// points or samples.
ULong ReservedVertices(I3DCurve& curve) {
  const ULong n = curve.GetNumPoints();
  const ULong k = curve.GetNumSubdivisions();
  if (n == 0 || k == 0) return 0;
  return curve.IsClosed() ? k * (n + 1) : k * (n - 1) + 1;
}

// The per-channel average of two colours, opaque.
ULong Averaged(ULong a, ULong b) {
  ULong average = 0xFF000000u;
  for (ULong shift : {0u, 8u, 16u}) average |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
  return average;
}

// The colour of the samples a segment starts: segment colours meet halfway at every point, the
// first segment with the last; the samples past the last open segment, and those of the closing
// segment, take the last segment's colour.
ULong SegmentSamplesColor(I3DCurve& curve, ULong segment) {
  const ULong n = curve.GetNumPoints();
  if (segment + 1 >= n) return curve.GetSegmentColor(n - 1);
  return Averaged(curve.GetSegmentColor(segment), curve.GetSegmentColor(segment == 0 ? n - 1 : segment - 1));
}

void LogLeftOut(ULong line) {
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo",
                "Warning: line %u of the line collection is not drawn: the mesh holds no more than %u vertices",
                line, kIndexableVertices);
  }
}

}  // namespace

// ==== Building ====

void CLineCollection::Build() {
  DrawLines();
  if (m_iDisplayMode == kWithControlPoints) GatherControlPoints();
  // The control points follow the modes again.
  CTransformf reference;
  const EditionModeCoordRef coordRefMode = GetCoordRefMode(reference);
  SetEditionMode(m_editionMode);
  SetDirectionMode(m_directionMode);
  SetCoordRefMode(coordRefMode, reference);
}

void CLineCollection::DrawLines() {
  LayOutMesh();
  m_Mesh.SetMaterial(0, m_pMaterial, 0, m_Mesh.GetNumIndices(), 0, nullptr);
  m_Mesh.CreateRenderBuffers();
}

// Each enabled line gets its block of vertices, in line order, and its index pairs.
void CLineCollection::LayOutMesh() {
  const ULong lines = GetNumLines();
  m_vLinePoints.resize(lines);
  m_vLineFirstVertex.assign(lines, 0);
  std::vector<bool> drawn(lines, false);
  ULong vertices = 0;
  ULong indices = 0;
  for (ULong line = 0; line < lines; ++line) {
    m_vLineFirstVertex[line] = vertices;
    const ULong block = m_vLineEnabled[line] ? ReservedVertices(*m_vLines[line]) : 0;
    if (block == 0) continue;
    if (vertices + block > kIndexableVertices) {
      LogLeftOut(line);
      continue;
    }
    drawn[line] = true;
    vertices += block;
    indices += 2 * block - 2;
  }
  // Emptied first, so that no colour or index of an earlier layout is left over.
  m_Mesh.SetNumVertices(0);
  m_Mesh.SetNumIndices(0);
  m_Mesh.SetNumColorChannels(0);
  m_Mesh.SetNumVertices(vertices);
  m_Mesh.SetNumColorChannels(1);
  m_Mesh.SetNumIndices(indices);
  ULong nextIndex = 0;
  for (ULong line = 0; line < lines; ++line) {
    if (drawn[line]) WriteLine(line, m_vLineFirstVertex[line], nextIndex);
  }
}

// The line's samples in drawing order, each joined to the one before it.
void CLineCollection::WriteLine(ULong line, ULong firstVertex, ULong& nextIndex) {
  I3DCurve& curve = *m_vLines[line];
  std::vector<CCurvePiece> pieces;
  FindCurvePiece(curve, curve.GetNumSubdivisions(), CTransformf::Identity(), [&](const CCurvePiece& piece) {
    pieces.push_back(piece);
    return false;
  });
  if (pieces.empty()) return;
  const bool segmentColors = !m_vLineSelected[line] && curve.HasSegmentColors();
  const ULong plain = LineColor(line);
  // A sample is coloured by the segment of the piece it starts; the last one ends the line.
  const auto colorFrom = [&](ULong piece) {
    if (!segmentColors) return plain;
    return SegmentSamplesColor(curve, piece < pieces.size() ? pieces[piece].segment : curve.GetNumPoints());
  };
  ULong vertex = firstVertex;
  m_Mesh.SetVertex(vertex, pieces.front().from);
  m_Mesh.SetColor(0, vertex, colorFrom(0));
  for (ULong piece = 0; piece < pieces.size(); ++piece) {
    ++vertex;
    m_Mesh.SetVertex(vertex, pieces[piece].to);
    m_Mesh.SetColor(0, vertex, colorFrom(piece + 1));
    m_Mesh.SetIndex(nextIndex++, static_cast<std::uint16_t>(vertex - 1));
    m_Mesh.SetIndex(nextIndex++, static_cast<std::uint16_t>(vertex));
  }
}

// ==== Colours ====

ULong CLineCollection::LineColor(ULong line) const {
  return m_vLineSelected[line] ? kSelectedColor : m_vLines[line]->GetColor();
}

// Segment colours stay for the next Build: a selection change paints whole lines.
void CLineCollection::Recolour() {
  const ULong total = m_Mesh.GetNumVertices();
  const ULong laidOut = std::min<ULong>(static_cast<ULong>(m_vLineFirstVertex.size()), GetNumLines());
  for (ULong line = 0; line < laidOut; ++line) {
    if (!m_vLineEnabled[line]) continue;
    const ULong end = line + 1 < m_vLineFirstVertex.size() ? m_vLineFirstVertex[line + 1] : total;
    const ULong color = LineColor(line);
    for (ULong vertex = m_vLineFirstVertex[line]; vertex < std::min(end, total); ++vertex)
      m_Mesh.SetColor(0, vertex, color);
  }
  m_Mesh.UpdateRenderBuffers();
}

// ==== Box ====

void CLineCollection::ComputeBox() {
  m_boundingBox.SetEmpty();
  for (ULong line = 0; line < GetNumLines(); ++line) {
    I3DCurve& curve = *m_vLines[line];
    if (m_vLineEnabled[line]) MergeSegmentSamples(curve, curve.GetNumSubdivisions(), m_boundingBox);
  }
}

void CLineCollection::GetBox(float* box) {
  ComputeBox();
  if (box == nullptr) return;
  const CPoint3f& min = m_boundingBox.min;
  const CPoint3f& max = m_boundingBox.max;
  const float values[6] = {min.x, min.y, min.z, max.x, max.y, max.z};
  std::copy(values, values + 6, box);
}

}  // namespace Mirevo
