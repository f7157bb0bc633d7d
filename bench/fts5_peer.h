// fts5_peer.h: the full-text peer bench_lookup measures the ranked lookup against: SQLite's
// FTS5 over the same pages' plain text, one row per item (name, synopsis, text), ranked by
// plain BM25 with the name weighted high. Built only where SQLite is (PSHELP_BENCH_FTS5).
#pragma once

#if defined(PSHELP_BENCH_FTS5)

#include <sqlite3.h>

#include <string>
#include <vector>

#include "pshelp/types.h"
#include "text/utf8.h"

class Fts5Peer {
  public:
    struct Page {
        pshelp::String name, synopsis, text;
    };

    Fts5Peer() {
        if (sqlite3_open(":memory:", &m_Db) != SQLITE_OK) Close();
    }
    ~Fts5Peer() { Close(); }
    Fts5Peer(const Fts5Peer&) = delete;
    Fts5Peer& operator=(const Fts5Peer&) = delete;

    // The table of `pages`; false when this SQLite has no FTS5.
    bool Build(const std::vector<Page>& pages) {
        if (m_Db == nullptr ||
            !Exec("CREATE VIRTUAL TABLE pages USING fts5(name, synopsis, body)") || !Exec("BEGIN"))
            return false;
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(m_Db, "INSERT INTO pages VALUES (?, ?, ?)", -1, &insert, nullptr) !=
            SQLITE_OK)
            return false;
        for (const Page& page : pages) {
            const std::string fields[] = {pshelp::text::Utf16ToUtf8(page.name),
                                          pshelp::text::Utf16ToUtf8(page.synopsis),
                                          pshelp::text::Utf16ToUtf8(page.text)};
            for (int i = 0; i < 3; ++i)
                sqlite3_bind_text(insert, i + 1, fields[i].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        if (!Exec("COMMIT")) return false;
        // Name over synopsis over text, as the lookup weighs them.
        return sqlite3_prepare_v2(m_Db,
                                  "SELECT name FROM pages WHERE pages MATCH ? ORDER BY "
                                  "bm25(pages, 10.0, 5.0, 1.0) LIMIT ?",
                                  -1, &m_Query, nullptr) == SQLITE_OK;
    }

    // The names of the best `limit` pages for `query`: its words (runs of letters and
    // digits), any of them, as FTS5 terms.
    std::vector<std::string> Lookup(const pshelp::String& query, int limit) {
        std::vector<std::string> names;
        std::string match, word;
        for (const char c : pshelp::text::Utf16ToUtf8(query) + " ") {
            const bool part = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                              (c >= 'A' && c <= 'Z') || (c & 0x80) != 0;
            if (part) {
                word += c;
            } else if (!word.empty()) {
                match += (match.empty() ? "\"" : " OR \"") + word + "\"";
                word.clear();
            }
        }
        if (m_Query == nullptr || match.empty()) return names;
        sqlite3_bind_text(m_Query, 1, match.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(m_Query, 2, limit);
        while (sqlite3_step(m_Query) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(m_Query, 0)));
        sqlite3_reset(m_Query);
        return names;
    }

    // The bytes of the database (its pages), and of SQLite's memory in all.
    std::size_t DatabaseBytes() const {
        return static_cast<std::size_t>(Number("PRAGMA page_count") * Number("PRAGMA page_size"));
    }
    static std::size_t MemoryBytes() { return static_cast<std::size_t>(sqlite3_memory_used()); }

  private:
    bool Exec(const char* sql) {
        return sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    long long Number(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        long long value = 0;
        if (sqlite3_prepare_v2(m_Db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }
    void Close() {
        if (m_Query != nullptr) sqlite3_finalize(m_Query);
        if (m_Db != nullptr) sqlite3_close(m_Db);
        m_Query = nullptr;
        m_Db = nullptr;
    }

    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Query = nullptr;
};

#endif  // PSHELP_BENCH_FTS5
