#pragma once
// A tools kernel of a test's own whose one factory holds one tool: "<folder>/Kernel.Grob.qxx", with
// the factory (the class "Mirevo::C" followed by the factory's id) and the tool (the class given) in
// the folders the kernel reads.
#include <string>

namespace GarmentTesting {

template <class WriteFile>
void WriteSingleToolKernel(WriteFile write, const std::string& folder, const std::string& factory,
                           const std::string& toolClass) {
  write(folder + "/Kernel.Grob.qxx", R"(<Grob class="Mirevo::CMirevoToolsKernel" name="MirevoToolsKernel">
  <P n="[sPath]" t="s" v=")" + folder + R"(/Factories"/>
  <P n="Data.iActiveFactory" t="i" v="0"/>
</Grob>)");
  const std::string factoryFolder = folder + "/Factories/" + factory;
  write(factoryFolder + "/" + factory + ".Grob.qxx",
        "<Grob class=\"Mirevo::C" + factory + "\"><P n=\"Data.iActiveTool\" t=\"i\" v=\"-1\"/></Grob>");
  write(factoryFolder + "/Tool/Tool.Grob.qxx", "<Grob class=\"" + toolClass + "\"/>");
}

}  // namespace GarmentTesting
