# The set-up commands of the README, and the quick check while editing.
.PHONY: run test check
run:
	@scripts/run.sh
test:
	@scripts/test.sh
check:
	@scripts/check.sh
