#pragma once
// Errors of the table database. Every failure the database reports is one of these, so callers
// can tell a database fault from anything else.
#include <stdexcept>
#include <string>

namespace engine {

class DbError : public std::runtime_error {
public:
    explicit DbError(const std::string& message) : std::runtime_error(message) {}
};

// A row, column or table met as another class than the one asked for.
class DbCastError : public DbError {
public:
    explicit DbCastError(const std::string& message) : DbError(message) {}
};

// A save block that fails a check; the database is left exactly as it was.
class SaveBlockError : public DbError {
public:
    explicit SaveBlockError(const std::string& message) : DbError(message) {}
};

}  // namespace engine
