#pragma once
// Whether the page the game runs in can be seen, for the browser build: the page's script says
// when it hides the game (tab left, screen turned to portrait) and shows it again, and the
// window backend turns that into the application's background and foreground events in the
// next frame's Input phase, so a game pauses and goes quiet as when a phone sends it away.
//
//   Engine::PageVisibility::SetHidden(true);   // from the page's callback, any time
//   ... next frame: Application::Events() sees EnteredBackground, IsPaused() is true
//
// Desktop builds never call SetHidden; the dispatch then does nothing.

namespace Engine::PageVisibility {

// Records the page's state; the last call before the next frame wins.
void SetHidden(bool hidden);
// Whether the page was last said to be hidden.
bool IsHidden();
// Raises EnteredBackground or EnteredForeground for a change not yet raised, and releases what
// was held when the page went away. The window backend calls it in the Input phase.
void DispatchPending();

}  // namespace Engine::PageVisibility
