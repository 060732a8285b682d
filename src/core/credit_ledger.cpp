/*
 * Reaches the ledger through the current game context at each call.
 */
#include "core/credit_ledger.hpp"

#include "core/game_context.hpp"

namespace freshstand {

CreditLedger& CreditLedger::Current() { return GameContext::Current().credits; }

}  // namespace freshstand
