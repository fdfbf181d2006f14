# The set-up commands of the README, and the quick check while editing.
.PHONY: run test check windows windows-test
run:
	@scripts/run.sh
test:
	@scripts/test.sh
check:
	@scripts/check.sh
# The Windows build, cross-built with mingw-w64, and its tests under Wine.
windows:
	@scripts/windows.sh
windows-test:
	@scripts/windows-test.sh
