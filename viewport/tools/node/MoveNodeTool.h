#pragma once
// The node tool that notes the press and release of the button and nothing else: it moves and
// draws nothing. Its FinalizeTool leaves the node as it is, so whoever called SetNode gives the
// node its content back through INodeContent.
#include "Mirevo/BaseNodeEditionTool.h"

namespace Mirevo {

class CMoveNodeTool : public CBaseNodeEditionTool {
public:
  static constexpr ULong implID = 284516;
  static constexpr const char* category = "NodeEditionTools";
  static constexpr const char* className = "Mirevo::CMoveNodeTool";

  const char* GetName() override { return "CMoveNodeTool"; }
  ULong GetImplID() override { return implID; }

  const char* GetToolName() override { return "MoveNodeTool"; }
  Long GetToolOrder() override { return 0; }
  void FinalizeTool() override;

  // Nothing is drawn.
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, IRenderSystemClient*& client, CTransformf& transform) override;

protected:
  ~CMoveNodeTool() override = default;
};

}  // namespace Mirevo
