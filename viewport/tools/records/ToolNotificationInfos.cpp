// The tools' notification records. Their class ids are defined with the library's other records,
// in their load order (plugin/ViewportModule.cpp).
#include "Mirevo/ToolNotificationInfos.h"

namespace Mirevo {

// The body runs after the base constructors, so this assignment replaces an id one of them may
// have stored.
CLinesToolsNotificationInfo::CLinesToolsNotificationInfo() { m_uiCID = CID; }
// Copying does not run the default constructor's body, so CID is not assigned again; the defaulted
// copy goes base by base and member by member.
CLinesToolsNotificationInfo::CLinesToolsNotificationInfo(const CLinesToolsNotificationInfo& other) = default;
CLinesToolsNotificationInfo& CLinesToolsNotificationInfo::operator=(const CLinesToolsNotificationInfo& other) = default;
CLinesToolsNotificationInfo::~CLinesToolsNotificationInfo() = default;

// The unqualified CID is looked up in this class first and then in its bases, so a record that
// declared none of its own would take an inherited id.
CLinesEditionToolsNotificationInfo::CLinesEditionToolsNotificationInfo() { m_uiCID = CID; }
CLinesEditionToolsNotificationInfo::CLinesEditionToolsNotificationInfo(
    const CLinesEditionToolsNotificationInfo& other) = default;
CLinesEditionToolsNotificationInfo& CLinesEditionToolsNotificationInfo::operator=(
    const CLinesEditionToolsNotificationInfo& other) = default;
CLinesEditionToolsNotificationInfo::~CLinesEditionToolsNotificationInfo() = default;

// Defaulting the copy operations and destructor outside the class makes them user-provided, so the
// type is not trivially copyable and must not be duplicated with memcpy.
CLooseToolsNotificationInfo::CLooseToolsNotificationInfo() { m_uiCID = CID; }
CLooseToolsNotificationInfo::CLooseToolsNotificationInfo(const CLooseToolsNotificationInfo& other) = default;
CLooseToolsNotificationInfo& CLooseToolsNotificationInfo::operator=(const CLooseToolsNotificationInfo& other) = default;
CLooseToolsNotificationInfo::~CLooseToolsNotificationInfo() = default;

// Only the constructor is defined here, unlike the records around it.
CLooseToolsUpdateNotificationInfo::CLooseToolsUpdateNotificationInfo() { m_uiCID = CID; }

CMoldToolsNotificationInfo::CMoldToolsNotificationInfo() { m_uiCID = CID; }
CMoldToolsNotificationInfo::CMoldToolsNotificationInfo(const CMoldToolsNotificationInfo& other) = default;
CMoldToolsNotificationInfo& CMoldToolsNotificationInfo::operator=(const CMoldToolsNotificationInfo& other) = default;
CMoldToolsNotificationInfo::~CMoldToolsNotificationInfo() = default;

}  // namespace Mirevo
