// A process-wide setting changed for one scope and put back at its end.
#pragma once

template <class T> class ScopedSetting {
public:
  ScopedSetting(T& setting, const T& value) : setting_(setting), saved_(setting) {
    setting_ = value;
  }
  ~ScopedSetting() { setting_ = saved_; }
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
  T& setting_;
  T saved_;
};
