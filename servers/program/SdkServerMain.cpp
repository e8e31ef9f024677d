// The stand-in SDK server as a program: serves on 127.0.0.1 until SIGINT or SIGTERM.
//
//   sdk_server [--port N] [--database FILE] [--settings FILE] [--bundle DIR] [--seed FILE]
//              [--starting-coins N] [--starting-vouchers N] [--discount F] [--pay-ways LIST]
//              [--new-accounts-verified 0|1] [--new-accounts-is-cancel 0|1]
//
//   --port: default the port of the "SdkServerBaseURL" setting; 0 picks one.
//   --database: the SQLite file (0600) that keeps accounts, balances and orders between runs;
//     without it the state lives in memory only.
//   --settings: the settings property list (Settings.plist format): "SdkServerBaseURL",
//     "WalletOrderSignKey", "UserCentreSignKey".
//   --seed: a JSON file of accounts and notices put in before serving (see servers/SdkSeed.h).
//   The others set SdkServicesOptions for accounts made from then on and for the pay ways.
//
// Once it listens it prints one line "SDK server on http://127.0.0.1:<port>/" on standard
// output; everything else (requests, SMS codes, refusals) goes to standard error.

#include "servers/SdkSeed.h"
#include "servers/SdkServer.h"
#include "servers/SdkServices.h"
#include "servers/base/ServerProgram.h"
#include "servers/walletorder/WalletOrderSignature.h"

#include "platform/foundation/Settings.h"
#include "sdk/core/SdkServerAddress.h"

#include <string>

namespace {

bool isFlag(const std::string& v) {
    return v == "0" || v == "1";
}

} // namespace

int main(int argc, char** argv) {
    servers::ServerProgram program("sdk_server");
    servers::SdkServicesOptions options;
    std::string seedPath;
    program.addFlag("--seed", "FILE", [&](const std::string& v) {
        seedPath = v;
        return !v.empty();
    });
    program.addFlag("--starting-coins", "N", [&](const std::string& v) {
        auto n = servers::amounts::parse(v);
        options.startingCoins = n.value_or(0);
        return n.has_value();
    });
    program.addFlag("--starting-vouchers", "N", [&](const std::string& v) {
        auto n = servers::amounts::parse(v);
        options.startingVouchers = n.value_or(0);
        return n.has_value();
    });
    program.addFlag("--discount", "F", [&](const std::string& v) {
        options.discount = v;
        return !v.empty();
    });
    program.addFlag("--pay-ways", "LIST", [&](const std::string& v) {
        options.payWays = v;
        return true;
    });
    program.addFlag("--new-accounts-verified", "0|1", [&](const std::string& v) {
        options.newAccountsVerified = v == "1";
        return isFlag(v);
    });
    program.addFlag("--new-accounts-is-cancel", "0|1", [&](const std::string& v) {
        options.newAccountsIsCancel = v;
        return isFlag(v);
    });
    if (!program.parse(argc, argv))
        return 2;

    const int port = program.portOrSetting(SdkServerAddress::settingKey);

    servers::ServerProgram::blockStopSignals(); // every thread started from here inherits the mask

    servers::SdkServer server;
    server.setLog(program.logger());
    options.databasePath = program.databasePath();
    options.log = program.logger();
    options.walletOrderSignKey = servers::WalletOrderSignature::keyFromSettings().value_or("");
    options.userCentreSignKey =
        platform::Settings::text(servers::SdkPages::userCentreKeySetting).value_or("");
    if (options.walletOrderSignKey.empty())
        program.log("the setting WalletOrderSignKey is missing: wallet-app orders are refused");
    if (options.userCentreSignKey.empty())
        program.log("the setting UserCentreSignKey is missing: user-centre pages are refused");
    std::string error;
    auto services = servers::SdkServices::install(server, options, &error); // outlives server.stop()
    if (!services) {
        program.log(error);
        return 1;
    }
    if (!seedPath.empty() && !servers::SdkSeed::applyFile(*services, seedPath, &error)) {
        program.log("seed " + seedPath + ": " + error);
        return 1;
    }
    return program.serve(server, port, "SDK server");
}
