#pragma once
// The auto-spline creation tool: the spline's knots are clicked like a polyline's points. Its
// finished line is reported with a polyline sampled from the spline. "Data.iNumSubdivisions" is kept
// at 2 or more but the spline's own subdivision count governs the sampling.
#include "tools/linecreation/DrawnLineCreationTool.h"

namespace Mirevo {

class C3DAutoSplineCreationTool : public CDrawnLineCreationTool {
public:
  static constexpr ULong implID = 817688;
  static constexpr const char* category = "LinesCreationTools";
  static constexpr const char* className = "Mirevo::C3DAutoSplineCreationTool";
  static constexpr const char* kSubdivisionsProperty = "Data.iNumSubdivisions";

  C3DAutoSplineCreationTool();

  const char* GetName() override { return "C3DAutoSplineCreationTool"; }
  ULong GetImplID() override { return implID; }
  const char* GetToolName() override { return "3DAutoSplineCreationTool"; }
  Long GetToolOrder() override { return 200; }

  // Then reads the subdivision count, and replaces it with the spline's.
  void Init() override;
  // The sample polyline refilled from the spline: k samples per segment (k the spline's
  // subdivision count), then the last knot of an open spline, or the closing segment's samples
  // short of its last one for a closed spline, whose polyline is closed too. Empty below two knots.
  Varnoth::AutoPtr<I3DPolyline> GetPolyline() override;
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         CNotificationInfo* info) override;

  Long GetNumSubdivisions() const { return m_numSubdivisions; }

protected:
  ~C3DAutoSplineCreationTool() override = default;
  const char* EditionToolName() override { return "3DAutoSplineEditionTool"; }

private:
  void ReadSubdivisions();

  Long m_numSubdivisions = 2;
  ULong m_subdivisionsHandle = 0;
};

}  // namespace Mirevo
