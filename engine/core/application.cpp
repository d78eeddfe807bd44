#include "engine/core/application.h"

namespace eng::Application {
namespace {
bool g_canQuit = false;
bool g_quitRequested = false;
}  // namespace

bool CanQuit() {
    return g_canQuit;
}

void SetCanQuit(bool canQuit) {
    g_canQuit = canQuit;
}

void Quit() {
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
