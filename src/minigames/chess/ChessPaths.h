#pragma once

// The parts of the chess panel, as its builder names them and the puzzle finds them.
namespace game::ChessPaths {

inline constexpr const char* kCentralPanel = "CentralPanel";
inline constexpr const char* kDescription = "Description";
inline constexpr const char* kBlocking = "Blocking";
inline constexpr const char* kChessBoard = "ChessBoard";
inline constexpr const char* kBattleField = "BattleField";
inline constexpr const char* kCheckMateKing = "CheckMateKing";
inline constexpr const char* kCentralDescription = "CentralPanel/Description";
inline constexpr const char* kCentralBlocking = "CentralPanel/Blocking";
// The pieces stand on the board's field.
inline constexpr const char* kBattleFieldPath = "CentralPanel/ChessBoard/BattleField";
inline constexpr const char* kCheckMateKingPath = "CentralPanel/ChessBoard/CheckMateKing";
// A piece's ring while it is chosen.
inline constexpr const char* kSelection = "Selection";

}  // namespace game::ChessPaths
