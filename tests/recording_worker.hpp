#pragma once
// A worker for station tests: it has the fields stations read and write, and
// records every move and decision a station sends it on, in order, so a test
// can say "the machine sent the worker to the counter".

#include <string>
#include <vector>

#include "core/worker_base.hpp"

namespace freshstand::test {

class RecordingWorker : public WorkerBase {
 public:
  std::string_view TypeName() const override { return "RecordingWorker"; }

  std::vector<std::string> calls;
  bool agentStopped = false;

  void StopAgent() override {
    agentStopped = true;
    calls.emplace_back("StopAgent");
  }
  void CheckState() override { calls.emplace_back("CheckState"); }
  void CheckWorkererCarryItems() override { calls.emplace_back("CheckWorkererCarryItems"); }
  void MoveTowardCounter() override { Move("MoveTowardCounter"); }
  void MoveTowardPackageCounter() override { Move("MoveTowardPackageCounter"); }
  void MoveTowardDriveThruCounter() override { Move("MoveTowardDriveThruCounter"); }
  void MoveTowardHR() override { Move("MoveTowardHR"); }
  void MoveTowardTrash() override { Move("MoveTowardTrash"); }
  void MakeDecision() override { Move("MakeDecision"); }
  void MakeFirstMove() override { Move("MakeFirstMove"); }
  void DoFruitMachineWork() override { Move("DoFruitMachineWork"); }
  void DOCollectFruitCrate() override { Move("DOCollectFruitCrate"); }
  void RestAtStation() override { calls.emplace_back("RestAtStation"); }

  // The moves only (no stops or animation refreshes), in order.
  std::vector<std::string> moves;
  // The last move, or "" when none.
  std::string LastMove() const { return moves.empty() ? std::string() : moves.back(); }

 private:
  void Move(const char* name) {
    calls.emplace_back(name);
    moves.emplace_back(name);
  }
};

}  // namespace freshstand::test
