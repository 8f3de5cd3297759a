#pragma once
// The script engine. The engine itself lies outside the Core library (Script.so, class id 2000); the
// application publishes it as the configuration property "Script.script".
#include <cstdint>
#include <string>
#include <vector>

#include "BaseObject.h"

namespace Varnoth::Core {

// A native object bound to a script-side instance. The engine never holds a reference on it.
class IScriptProxy : public ICommon {
public:
  static constexpr Long iid = 2070;

  virtual ULong GetStubID() = 0;      // [4] the registration value the engine wrote
  virtual ULong GetSystemID() = 0;    // [5] always 1
  virtual ULong GetComputerID() = 0;  // [6] the script-side object id the engine wrote

protected:
  ~IScriptProxy() = default;
};

// One problem found while loading an image or its stubs.
struct ScriptLoadError {
  enum Code : Long {
    eMissingFile = 1,
    eMalformedXml = 2,
    eUnknownKernelClass = 3,
    eUnknownScriptClass = 4,
    eDuplicateStub = 5,
    eUnknownSelector = 6,
    eBadEntry = 7,
  };
  std::string file;
  Long line = 0;
  Long column = 0;
  Code code = eMissingFile;
  std::string text;
};

// Type tags of the argument buffer's cells. A positive tag is an interface id: the value is an
// object, and a pop asks the stored object for that interface.
enum ScriptTag : Long {
  eTagInt = -2,      // a pop gives what came back: an int, or the address of a text
  eTagInt32 = -4,
  eTagWord = -6,     // unsigned 16-bit
  eTagText = -7,
  eTagBool = -11,
  eTagPointer = -20, // opaque, handed through untouched
};

// Invoke's answers.
enum ScriptInvokeResult : Long {
  eInvokeRan = 0,
  eInvokeUnknownIds = -1,
  eInvokeNoSelector = -2,
};

// Load options: strict turns unknown names into load errors; otherwise they are logged and skipped.
constexpr Long scriptLoadStrict = 2;

// The argument buffer of a proxy: 25 cells of 16 bytes; the last one is kept for the result.
constexpr ULong scriptBufferSize = 400;

class IScript : public ICommon {
public:
  static constexpr Long iid = 101;

  // The error texts of the compilation, empty when the code compiled; the list stays the engine's.
  virtual const std::vector<std::string>* Compile(const char* name, const char* code) = 0;
  // True when the code ran; otherwise `error` describes what went wrong ("line:column: message").
  virtual bool Execute(const char* code, void* context, std::string& error) = 0;
  virtual void ShowClassBrowser() = 0;

  // Reads the image and the stubs file (in the stubs folder) through the virtual file system. The
  // list stays the engine's until the next load; empty means loaded.
  virtual const std::vector<ScriptLoadError>* LoadImage(const char* image, const char* stubsFolder,
                                                        const char* stubsFile, Long options) = 0;
  // Creates each class side of the image once.
  virtual void Start() = 0;

  virtual bool ExistsGlobal(const char* name) = 0;
  // False when the name is taken.
  virtual bool AddGlobal(const char* name, ICommon* value) = 0;
  // False when there is no such global.
  virtual bool SetGlobal(const char* name, ICommon* value) = 0;
  virtual bool RemoveGlobal(const char* name) = 0;

  // [27] Binds the proxy to a new instance of the script class stubbed for the class id and writes
  // both ids; false, with both ids 0, when no stub names the class id.
  virtual bool RegisterProxy(ULong classID, ULong* computerID, ULong* stubID, IScriptProxy* proxy) = 0;
  // [28] Releases the script-side instance; unknown ids are ignored.
  virtual void UnregisterProxy(ULong* computerID, ULong stubID) = 0;
  // [29] Sends the selector stubbed for (interface id, method) with the arguments pushed since the
  // buffer's start, and leaves the result in the cell after them. A ScriptInvokeResult.
  virtual Long Invoke(ULong method, ULong interfaceID, void* buffer, ULong stubID, ULong* computerID) = 0;
  // [31] Reads the cell at the cursor as the tag asks, writes it through `result` and advances.
  virtual void PopValue(void** cursor, Long tag, void* result) = 0;
  // [32] Writes a cell at the cursor and advances; raises "script argument buffer full" when no
  // room would be left for the result.
  virtual void PushValue(void** cursor, Long tag, std::intptr_t value) = 0;

protected:
  ~IScript() = default;
};

}  // namespace Varnoth::Core

namespace Varnoth {
using Core::IScript;
using Core::IScriptProxy;
}  // namespace Varnoth
