// The vendor's web addresses that the program shows and opens: the home page (the about box
// and the Help menu), the support address (the about box) and the forum (the language-file
// question, the Help menu and the General page). Plain constants only.
#pragma once

inline constexpr wchar_t kVendorHelpPage[] = L"https://www.quorvan.com/help/";
inline constexpr wchar_t kVendorHomePage[] = L"https://www.quorvan.com/";
inline constexpr wchar_t kVendorHomePageText[] = L"www.quorvan.com";
inline constexpr wchar_t kVendorSupportMail[] = L"mailto:support@quorvan.com";
inline constexpr wchar_t kVendorSupportText[] = L"support@quorvan.com";
inline constexpr wchar_t kVendorForumAddress[] = L"https://forum.quorvan.com/";
