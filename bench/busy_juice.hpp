#pragma once
// The juice map running headless with everything built so far open and busy,
// shared by the busy-shop benchmark and the soak. The progress comes from the
// fixture data folder bench/data/busy-juice (every area bought, the tutorial
// done, four workers hired with the top speed and capacity, both cashiers
// hired, the juice machine upgraded), copied into a fresh folder. The
// workers are the map's own.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "customers/customer_manager.hpp"
#include "customers/table.hpp"
#include "customers/table_manager.hpp"
#include "platform/world/session_context.hpp"
#include "platform/world/world.hpp"
#include "sim/game_session.hpp"
#include "staff/worker_manager.hpp"
#include "stations/machine.hpp"

namespace freshstand::bench {

namespace fs = std::filesystem;

inline constexpr double kFrame = 1.0 / 60.0;

class BusyJuice {
 public:
  // `seatedCustomersToo`: the customer manager makes as many customers again
  // as there are walk-in seats, so that the line stays full while the tables
  // fill (the map's own count is the line's length). The line then reaches
  // out of the door whenever the tables are short of guests.
  BusyJuice(std::uint64_t seed, std::string_view label, bool seatedCustomersToo) {
    data_ =
        fs::temp_directory_path() / ("freshstand-" + std::string(label) + "-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(data_, ec);
    fs::copy(fs::path(FRESHSTAND_BENCH_DATA) / "busy-juice", data_, fs::copy_options::recursive, ec);
    if (ec) {
      problem = "cannot copy the fixture data folder: " + ec.message();
      return;
    }
    SessionConfig config;
    config.dataDir = data_;
    config.mapsDir = FRESHSTAND_MAPS_DIR;
    config.seed = seed;
    std::string error;
    session = GameSession::Open(config, error);
    if (!session || !session->Start("1", error)) {
      problem = error;
      return;
    }
    session->Frame(kFrame);  // the bought areas show their objects
    SessionContext::Scope scope(session->context());
    if (!WorkerManager::Instance.get()) {
      problem = "the juice map has no worker manager";
      return;
    }
    manager = CustomerManager::instance.get();
    tables = TableManager::Find();
    if (!manager || !tables) {
      problem = "the juice map has no customer manager or table manager";
      return;
    }
    queueLength = manager->MaxCounter;
    if (seatedCustomersToo) manager->MaxCounter += WalkInSeats();
  }
  ~BusyJuice() {
    session.reset();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }
  BusyJuice(const BusyJuice&) = delete;
  BusyJuice& operator=(const BusyJuice&) = delete;

  // Seats the table manager hands to walk-in customers (every table but the last).
  int WalkInSeats() const {
    int seats = 0;
    for (std::size_t i = 0; i + 1 < tables->Tables.size(); ++i) {
      if (const Table* t = tables->Tables[i].get()) seats += static_cast<int>(t->Chairs.size());
    }
    return seats;
  }
  // Customers seated at walk-in tables now.
  int Seated() const {
    int seated = 0;
    for (std::size_t i = 0; i + 1 < tables->Tables.size(); ++i) {
      if (const Table* t = tables->Tables[i].get()) seated += static_cast<int>(t->Customers.size());
    }
    return seated;
  }
  bool Busy() const {
    return Seated() >= WalkInSeats() && static_cast<int>(manager->CustomerQueue.size()) >= queueLength;
  }
  // Fruit for `portions` juices at the juice machine, as if the fruit loop had
  // run ahead: the line then waits on the workers and the till, not on trees.
  void StockJuiceMachine(int portions) {
    SessionContext::Scope scope(session->context());
    Entity* e = session->world().FindPath("Kitchen/JuiceMachine");
    Machine* juice = e ? e->GetComponent<Machine>() : nullptr;
    if (!juice) return;
    juice->currentlyTotalProduct += portions;
    juice->StartProductBasedProduction();
  }
  // Plays on until every walk-in seat is taken and the line is full; false after `limit` seconds.
  bool RunUntilBusy(double limit) {
    SessionContext::Scope scope(session->context());
    const double until = session->world().time().time + limit;
    while (!Busy()) {
      if (session->world().time().time >= until) return false;
      session->Frame(kFrame);
    }
    return true;
  }

  std::unique_ptr<GameSession> session;
  CustomerManager* manager = nullptr;
  TableManager* tables = nullptr;
  int queueLength = 0;
  std::string problem;

 private:
  fs::path data_;
};

}  // namespace freshstand::bench
