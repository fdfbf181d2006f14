// Commands whose behaviour is not built yet: they are connected and do nothing.
#include "app/main_frame.h"

void MainFrame::SortTriggers() {}
void MainFrame::RemoveTrigger(TriggerRTC*) {}
void MainFrame::ClearTriggers() {}
TriggerRTC* MainFrame::AppendTrigger(uint32_t, uint8_t) { return nullptr; }
Program MainFrame::GetProgram() const { return {}; }
void MainFrame::BuildDeviceImage(std::vector<uint8_t>&) const {}
void MainFrame::RefreshMemoryGauge() {}
bool MainFrame::WriteProgramFile(const wxString&) { return false; }
bool MainFrame::ReadProgramFile(const wxString&) { return false; }
int MainFrame::SaveProgram(bool, bool) { return 2; }
void MainFrame::OnProgram(wxCommandEvent&) {}
void MainFrame::OnOpen(wxCommandEvent&) {}
void MainFrame::OnSave(wxCommandEvent&) {}
void MainFrame::OnSaveAs(wxCommandEvent&) {}
void MainFrame::OnInsertClockTrigger(wxCommandEvent&) {}
