#pragma once
// The web's sound output and buzz: a Web Audio context whose script processor pulls the engine
// mixer's output on the page's thread. Browsers let a page start sound only from a user gesture, so
// Start is called from the first touch or click (WebPage::OnFirstGesture); until then, and on
// a browser without Web Audio, the frame loop keeps the mixer running silently.
namespace eng::web_audio {

// Opens the context and makes the mixer device-driven. False (after one log message) when the
// browser has no Web Audio. A second call does nothing.
bool Start();
// Suspends or resumes the context, for a hidden page.
void SetSuspended(bool suspended);
// Makes the page's navigator.vibrate the engine's vibration motor, on browsers that have it
// (phones' browsers mostly; elsewhere a buzz is only counted).
void UseVibration();

}  // namespace eng::web_audio
