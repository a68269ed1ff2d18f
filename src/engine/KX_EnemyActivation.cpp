/*
 * Stores the group twice, as a checked reference and as an address to compare.
 */
#include "engine/KX_EnemyActivation.h"

#include "engine/KX_EnemyGroup.h"

namespace QRN::KX {

KX_EnemyActivation::KX_EnemyActivation(KX_EnemyGroup* group, bool exhaustWhenDone) : Group(group), ExhaustWhenDone(exhaustWhenDone), _requestedGroup(group) {}

} // namespace QRN::KX
