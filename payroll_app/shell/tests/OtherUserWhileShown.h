#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/ui/MessageBox.h"

// While alive, every message the program shows first lets another user, on a connection of his
// own that waits for no lock (0 ms), store a row into the client file; the message then goes on
// to the presenter before (a real box). What he could not store is kept with the message's text:
// a box shown while the program holds the file keeps every other user's store out.
class OtherUserWhileShown : public platform::ui::MessagePresenter {
public:
    OtherUserWhileShown(const std::filesystem::path& file, const std::string& key)
        : m_previous(platform::ui::setMessagePresenter(this)) {
        m_other.open(file, key);
        m_other.setBusyTimeout(std::chrono::milliseconds(0));
    }
    ~OtherUserWhileShown() override { platform::ui::setMessagePresenter(m_previous); }
    OtherUserWhileShown(const OtherUserWhileShown&) = delete;
    OtherUserWhileShown& operator=(const OtherUserWhileShown&) = delete;

    int present(const platform::ui::MessageRequest& request) override {
        ++shown;
        try {
            platform::dao::Statement add = m_other.prepare("INSERT INTO Texte (Art, Text) VALUES (?, ?)");
            add.bind(1, platform::dao::Value(std::int64_t{98}));
            add.bind(2, platform::dao::Value(std::string("während einer Meldung")));
            add.execute();
        } catch (const platform::dao::DatabaseError& error) {
            refused.push_back(request.text + " -> " + error.description());
        }
        return m_previous != nullptr ? m_previous->present(request) : request.fallbackAnswer();
    }

    int shown = 0;
    std::vector<std::string> refused;

private:
    platform::ui::MessagePresenter* m_previous;
    platform::dao::Database m_other;
};
