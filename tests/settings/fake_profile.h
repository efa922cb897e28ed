// An in-memory profile file that reads values back the way the Windows profile functions
// do: surrounding blanks are dropped, then one pair of matching enclosing quotes.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings_store.h"

// Stores each section as a list of key and value pairs in the order they were first set, and
// exposes them through the callbacks that Io() fills in. A write goes through Set and keeps the
// text exactly as given; a read goes through Raw and then StripLikeWindows, so quotes and blanks
// are lost on the way out, not on the way in. The callbacks carry a plain pointer to this object,
// which must therefore outlive the ProfileIo and stay at its address. Names are compared exactly,
// case included.
struct FakeProfile {
    std::vector<std::wstring> sectionOrder;
    std::map<std::wstring, std::vector<std::pair<std::wstring, std::wstring>>> sections;
    // Counts write attempts, including those that storedWrites drops; creating an empty section
    // does not count.
    int writes = 0;
    // When not negative, only this many writes are stored while every write still reports
    // success, as the profile writer does on a full volume.
    int storedWrites = -1;

    void Set(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
        // Must run before the operator[] below, which creates the section and would make it look
        // known.
        if (!sections.count(section)) sectionOrder.push_back(section);
        auto& keys = sections[section];
        for (auto& entry : keys) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        keys.emplace_back(key, value);
    }

    // The pointer refers into the section's vector, so a later Set that adds a key there can
    // invalidate it.
    const std::wstring* Raw(const std::wstring& section, const std::wstring& key) const {
        auto found = sections.find(section);
        if (found == sections.end()) return nullptr;
        for (const auto& entry : found->second) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }

    static std::wstring StripLikeWindows(std::wstring value) {
        const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
        while (!value.empty() && blank(value.back())) value.pop_back();
        size_t start = 0;
        while (start < value.size() && blank(value[start])) ++start;
        value.erase(0, start);
        // The size check keeps a lone quote from being taken as its own partner. Only one pair
        // goes: ""x"" becomes "x", and blanks inside the quotes survive.
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }

    ProfileIo Io() {
        ProfileIo io;
        io.context = this;
        io.read = [](void* context, const wchar_t* section, const wchar_t* key, const std::wstring& defaultText) {
            const std::wstring* raw = static_cast<FakeProfile*>(context)->Raw(section, key);
            return raw ? StripLikeWindows(*raw) : defaultText;
        };
        io.write = [](void* context, const wchar_t* section, const wchar_t* key, const std::wstring& value) {
            auto* self = static_cast<FakeProfile*>(context);
            // Tested before the count goes up: with storedWrites 2, the attempts numbered 0 and 1
            // are stored and the third is dropped.
            if (self->storedWrites < 0 || self->writes < self->storedWrites) self->Set(section, key, value);
            ++self->writes;
            return true;
        };
        io.writeEmptySection = [](void* context, const wchar_t* section) {
            auto* self = static_cast<FakeProfile*>(context);
            if (!self->sections.count(section)) {
                self->sectionOrder.push_back(section);
                self->sections[section];
            }
            return true;
        };
        return io;
    }
};
