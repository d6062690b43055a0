#pragma once
// A campaign's log as JSON: each seed's run writes its own, the report reads them all.
#include <nlohmann/json.hpp>

#include "tools/balance/balanceBot.h"

namespace balance {

nlohmann::json toJson(const campaignLog& log);
campaignLog campaignFromJson(const nlohmann::json& in);

}  // namespace balance
