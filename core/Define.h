#pragma once

// Holds no members; kept so the names of the app's classes stay complete.
class Define {};
