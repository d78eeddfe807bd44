/*
 * Holds two flags between the game and its front end: permission to close, and a request that is
 * recorded only while permission is given.
 */
#include "engine/core/application.h"

#include "engine/statics/statics.h"

namespace eng::Application {
namespace {
bool g_canQuit = false;
bool g_quitRequested = false;

const StaticsOwner kStatics{
    StaticVar(StaticKind::Setup, "eng::Application::g_canQuit", g_canQuit, "false",
              "whether the front end can close"),
    StaticVar(StaticKind::Play, "eng::Application::g_quitRequested", g_quitRequested, "false",
              "a close asked for, done after the frame"),
};
}  // namespace

bool CanQuit() {
    return g_canQuit;
}

void SetCanQuit(bool canQuit) {
    g_canQuit = canQuit;
}

void Quit() {
    // The request stays set once made; withdrawing permission later through SetCanQuit does not
    // clear it.
    if (g_canQuit) g_quitRequested = true;
}

bool QuitRequested() {
    return g_quitRequested;
}

void Reset() {
    g_canQuit = false;
    g_quitRequested = false;
}

}  // namespace eng::Application
