#pragma once
// The program around the game: whether it can close itself, and the game's request that it do
// so. The desktop window and headless runs can; a page in a browser cannot (the player closes
// the tab), so there a request is ignored.
namespace eng::Application {

bool CanQuit();
// Front-end side: set once at start.
void SetCanQuit(bool canQuit);
// Asks the front end to close after this frame; nothing where it cannot.
void Quit();
bool QuitRequested();
// Back to a program start (tests).
void Reset();

}  // namespace eng::Application
