/*
 * Holds one pick hit, a distance and the object hit, with its copies, moves and destructor defined
 * where ISensitive's header is included. GetObject returns a counted pointer, which keeps the
 * object alive for the caller.
 */
#include "Mirevo/HitTestInfo.h"

#include "Mirevo/SensitiveInterfaces.h"

namespace Mirevo {

CHitTestInfo::CHitTestInfo() = default;

CHitTestInfo::CHitTestInfo(float distance, ISensitive* object) : distance(distance), object(object) {}

CHitTestInfo::CHitTestInfo(const CHitTestInfo& other) = default;

CHitTestInfo& CHitTestInfo::operator=(const CHitTestInfo& other) = default;

CHitTestInfo::CHitTestInfo(CHitTestInfo&& other) noexcept = default;

CHitTestInfo& CHitTestInfo::operator=(CHitTestInfo&& other) noexcept = default;

CHitTestInfo::~CHitTestInfo() = default;

Varnoth::AutoPtr<ISensitive> CHitTestInfo::GetObject() const { return object; }

}  // namespace Mirevo
