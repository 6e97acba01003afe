"""The batch recipes of docs/grading.md, run here as their engines would run
them: a Slurm array job, a GitHub Actions matrix, a GitHub Classroom
autograding step and a GitLab CI parallel job. Each sharded recipe's merged
gradebook is the one grading the class at once makes."""
import os
import re
import subprocess
from pathlib import Path

import pytest
import yaml

from harness import ROOT, program
from installed import prefix  # noqa: F401 (a fixture: the build installed)
from tools import NO_SANDBOX_HERE, sandbox_works, shared_directory

DOCS = ROOT / "docs" / "grading.md"
pytestmark = pytest.mark.skipif(not sandbox_works(), reason=NO_SANDBOX_HERE)

# inorder in C, as a student might write it (the average a float, as in the
# teaching program).
INORDER_C = r"""#include <stdio.h>
int main(void) {
  int count = 0, bursts[64], total = 0, waited = 0;
  char names[64][64];
  printf("enter no of processes:");
  if (scanf("%d", &count) != 1 || count < 1 || count > 64) return 1;
  for (int i = 0; i < count; i++) {
    printf("enter process%d name: enter process time: ", i + 1);
    if (scanf("%63s %d", names[i], &bursts[i]) != 2) return 1;
  }
  printf("  PROCESS NAME\t\t  Burst TIME\t\t   WAITING TIME\n");
  for (int i = 0; i < count; i++) {
    printf("%9s\t%16d\t   \t%10d\n", names[i], bursts[i], total);
    waited += total;
    total += bursts[i];
  }
  printf("total waiting time=%d\n avg waiting time=%f", waited, (float)waited / count);
}
"""


def recipe(first_line):
    """The code block of docs/grading.md whose first comment line is given."""
    for block in re.findall(r"```(?:sh|yaml)\n(.*?)```", DOCS.read_text(), re.S):
        lines = block.splitlines()
        if first_line in lines[:2]:
            return block
    raise AssertionError(f"no recipe {first_line} in {DOCS}")


def run(script, cwd, prefix, shell=("bash", "--noprofile", "--norc", "-eo", "pipefail", "-c"),
        **env):
    environment = {**os.environ, "PATH": f"{prefix}/bin:{os.environ['PATH']}", **env}
    done = subprocess.run([*shell, script], cwd=cwd, env=environment, capture_output=True,
                          timeout=300)
    assert done.returncode == 0, (script, done.stdout, done.stderr)
    return done


@pytest.fixture()
def course(prefix):
    """A course directory: a suite, a roster, and students right, wrong,
    crashing, missing and not on the roster."""
    root = shared_directory()
    run("osdemo cases inorder --seed recipes --count 6 --out cases/inorder", root, prefix)
    for name, text in [("alice", None), ("bob", "#!/bin/sh\necho 'enter no of processes:'\n"),
                       ("carol", "#!/bin/sh\nkill -SEGV $$\n"), ("erin", None), ("zoe", None)]:
        (root / "students" / name).mkdir(parents=True)
        target = root / "students" / name / "inorder"
        target.write_bytes(Path(program("inorder")).read_bytes() if text is None else text.encode())
        target.chmod(0o755)
    (root / "roster.csv").write_text("alice\nbob\ncarol\ndan\nerin\n")
    for path in [root, *root.rglob("*")]:
        path.chmod(path.stat().st_mode | 0o055)
    run("osdemo grade cases/inorder --class students --roster roster.csv --csv whole.csv "
        "-- inorder || [ $? -eq 1 ]", root, prefix)
    return root


def test_the_slurm_array_job(course, prefix):
    (course / "grade.sbatch").write_text(recipe("# grade.sbatch: sbatch --array=1-4 grade.sbatch"))
    (course / "merge.sbatch").write_text(recipe("# merge.sbatch: sbatch --dependency=afterok:JOB "
                                                "merge.sbatch"))
    for task in range(1, 5):
        run("grade.sbatch", course, prefix, shell=("sh",), SLURM_ARRAY_TASK_ID=str(task),
            SLURM_ARRAY_TASK_COUNT="4", SLURM_CPUS_PER_TASK="2")
    run("merge.sbatch", course, prefix, shell=("sh",))
    assert (course / "grades.csv").read_bytes() == (course / "whole.csv").read_bytes()
    assert (course / "report.html").read_text().startswith("<!DOCTYPE html>")


def steps_run(job, cwd, prefix, **expressions):
    """The job's "run" steps, as the runner's bash runs them; installing is
    what this machine has already done."""
    for step in job["steps"]:
        if "run" not in step or step.get("name") == "Install osdemo":
            continue
        script = step["run"]
        for name, value in expressions.items():
            script = script.replace("${{ " + name + " }}", str(value))
        assert "${{" not in script, script
        run(script, cwd, prefix)


def test_the_github_actions_matrix(course, prefix):
    workflow = yaml.safe_load(recipe("# .github/workflows/grade.yml"))
    shards = workflow["jobs"]["shard"]["strategy"]["matrix"]["shard"]
    for shard in shards:
        steps_run(workflow["jobs"]["shard"], course, prefix,
                  **{"matrix.shard": shard, "strategy.job-total": len(shards)})
    steps_run(workflow["jobs"]["merge"], course, prefix)
    assert (course / "grades.csv").read_bytes() == (course / "whole.csv").read_bytes()


@pytest.mark.parametrize("mistake, passes", [(None, True), (("%f", "%.1f"), False)])
def test_the_github_classroom_step(course, prefix, mistake, passes):
    workflow = yaml.safe_load(recipe("# .github/workflows/classroom.yml"))
    grader = next(step for step in workflow["jobs"]["run-autograding-tests"]["steps"]
                  if step.get("uses", "").startswith("classroom-resources/autograding-command"))
    repository = shared_directory()
    (repository / "cases").symlink_to(course / "cases")
    source = INORDER_C if mistake is None else INORDER_C.replace(*mistake)
    (repository / "inorder.c").write_text(source)
    run(grader["with"]["setup-command"], repository, prefix)
    environment = {**os.environ, "PATH": f"{prefix}/bin:{os.environ['PATH']}"}
    done = subprocess.run(["bash", "-c", grader["with"]["command"]], cwd=repository,
                          env=environment, capture_output=True,
                          timeout=grader["with"]["timeout"] * 60)
    assert (done.returncode == 0) == passes and done.returncode in (0, 1), done.stderr
    assert done.stdout.startswith(b"TAP version 13\n1..6\n")


def test_the_gitlab_ci_parallel_job(course, prefix):
    pipeline = yaml.safe_load(recipe("# .gitlab-ci.yml"))
    total = pipeline["grade"]["parallel"]
    for index in range(1, total + 1):
        for line in pipeline["grade"]["script"]:
            run(line, course, prefix, CI_NODE_INDEX=str(index), CI_NODE_TOTAL=str(total))
    for line in pipeline["merge"]["script"]:
        run(line, course, prefix)
    assert (course / "grades.csv").read_bytes() == (course / "whole.csv").read_bytes()
    assert sorted(p.name for p in (course / "parts").iterdir()) == \
        [f"{index}.json" for index in range(1, total + 1)]
