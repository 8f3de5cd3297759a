/*
 * Lists one directory twice through the kernel's virtual file system, once per separator, and
 * compares the result name by name. CheckListing walks a single iterator, so the files must arrive
 * in ascending order as well as be present.
 */
#include "selftests/CoreSelfTests.h"

#include "ErrorHandler.h"
#include "FileSystem.h"
#include "VirtualFileSystem.h"

namespace Varnoth::Core {

namespace {

using FileSystem::IFileDirectory;
using FileSystem::IFileIterator;

void ExpectFile(IFileIterator& files, const char* name, const char* marker) {
  // The end is tested first, so that GetCurrent is not asked for an entry past the last one.
  if (files.IsEnd() || FileSystem::CompareNames(files.GetCurrent().name.c_str(), name) != 0) {
    Raise(Format("%s not found. %s", name, marker));
  }
}

// `marker` tells which spelling of the directory failed in the messages.
void CheckListing(CVirtualFileSystem& vfs, const char* directory, const char* marker) {
  AutoPtr<IFileDirectory> folder = vfs.FindDirectory(directory);
  if (folder.Get() == nullptr) Raise(Format("%s not found. %s", directory, marker));
  AutoPtr<IFileIterator> files = folder->FindFiles("*.txt");
  ExpectFile(*files, "1.txt", marker);
  files->Next();
  ExpectFile(*files, "2.txt", marker);
  files->Next();
  ExpectFile(*files, "3.txt", marker);
  files->Next();
  // After three steps the iterator must be exhausted; a fourth match fails here.
  if (!files->IsEnd()) Raise(Format("More the 3 files found. %s", marker));
}

}  // namespace

void CVFSTest::Run() {
  CVirtualFileSystem* vfs = CKernel::GetInstance().GetVirtualFileSystem();
  if (vfs == nullptr) Raise("GetVirtualFileSystem return NULL");
  CheckListing(*vfs, "Dat/VFSFiles/Tres/", "(/)");
  CheckListing(*vfs, "Dat\\VFSFiles\\Tres\\", "(\\)");
}

}  // namespace Varnoth::Core
