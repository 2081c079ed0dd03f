// Per-engine game services attached before the first scene (platform services, sandboxes).
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "platform/platform.h"

namespace game {

// Attaches the platform services the game's components reach: the deployment settings, the
// localisation tables, the device clock (the sandbox, started at the options' clock when given),
// local notifications (kept in the save's file), the wager lobby's matchmaking, the
// advertising sandboxes and the games service (the sandbox, nobody signed in); the purchasing
// service attaches here as it arrives.
// Throws platform::ConfigError, one line naming the file, when the deployment file or a locale
// table of the asset directory cannot be used.
void attachServices(engine::Engine& engine, const platform::SandboxOptions& options);

// The store, the games service, sharing and links: their desktop sandboxes, following the
// options' --store and --signin, with their own files beside the save `save` (in memory for
// an in-memory save).
void attachStoreAndSocial(engine::Engine& engine, const platform::SandboxOptions& options, const std::string& save,
                          std::shared_ptr<platform::Clock> clock);

// The language the localisation starts in: the system's ($LC_ALL, $LC_MESSAGES, $LANG, first
// two letters) when a table has it, else English.
std::string startLanguage(const std::map<std::string, platform::LocaleTable>& tables);

}  // namespace game
