#pragma once

namespace tav {

class TVeskClient;

// Registers the nineteen pattern classes in their fixed order, which gives them the pattern ids
// 1 to 19.
void RegisterVeskPatterns(TVeskClient& client);

}  // namespace tav
