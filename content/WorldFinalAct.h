#pragma once

// The World scene's final act: the villain's appearance with its portal, the two scenario lines, and the villain's
// template with its view.

namespace adventure {
class Scenario;
}

namespace content {

void AddWorldFinalAct(adventure::Scenario* scenario);

} // namespace content
